#include "controls/menus/OfflineConfig.h"

#include "QuennickSettings.h"
#include "controls/menus/StaticAddressTable.h"
#include "events/DisconnectEvent.h"
#include "events/ReconnectEvent.h"
#include "events/VantrelEnableEvent.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The toggle is pressed while its entry is disabled and names what a press
// would do.
void showEnabled(QPushButton *toggle, bool enabled)
{
    toggle->setChecked(!enabled);
    toggle->setText(enabled ? OfflineConfig::DISABLE : OfflineConfig::ENABLE);
}

QLabel *entryText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Texts from the settings file are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);
    return label;
}

// A message box that keeps the user to itself, returns at once and goes
// when answered.
QMessageBox *popUpBox(QMessageBox::Icon icon, const QString &title, const QString &text,
                      QMessageBox::StandardButtons buttons, QWidget *parent, const QString &name)
{
    auto *box = new QMessageBox(icon, title, text, buttons, parent);
    box->setObjectName(name);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace

OfflineConfig::OfflineConfig(const ViewContext &context, QWidget *parent)
    : OfflineMenuClass(TITLE, context, parent),
      _settings(context.settings()),
      _autoDetect(new QCheckBox(AUTO_DETECT, this)),
      _table(new QFrame(this)),
      _tableArea(new QScrollArea(_table))
{
    _autoDetect->setObjectName(QStringLiteral("autoDetect"));
    _autoDetect->setChecked(_settings.autoDetect);
    connect(_autoDetect, &QCheckBox::clicked, this, &OfflineConfig::autoDetectClicked);

    auto *heading = new QLabel(STATIC_ADDRESSES, this);
    heading->setObjectName(QStringLiteral("staticAddresses"));

    // The frame holds the entries, which scroll, and the entry row below
    // them, which stays in view.
    _table->setObjectName(QStringLiteral("table"));
    _table->setFrameShape(QFrame::Box);
    _tableArea->setObjectName(QStringLiteral("tableArea"));
    _tableArea->setFrameShape(QFrame::NoFrame);
    _tableArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _tableArea->setWidgetResizable(true);
    _tableArea->viewport()->setAutoFillBackground(false);

    measureColumns();
    _entryRow = new QWidget(_table);
    _entryRow->setObjectName(QStringLiteral("entryRow"));
    _entryGrid = new QGridLayout(_entryRow);
    _entryGrid->setContentsMargins(_gutter, _gutter, _gutter, _gutter);
    _entryGrid->setHorizontalSpacing(2 * _gutter);
    applyColumns(_entryGrid);
    _addressField = new QLineEdit(_entryRow);
    _addressField->setObjectName(QStringLiteral("addressField"));
    _portField = new QLineEdit(StaticAddressTable::DEFAULT_PORT, _entryRow);
    _portField->setObjectName(QStringLiteral("portField"));
    _portField->setMaxLength(StaticAddressTable::PORT_MAX_LENGTH);
    _portField->setFixedWidth(_portColumn);
    auto *addBtn = new QPushButton(ADD, _entryRow);
    addBtn->setObjectName(QStringLiteral("addButton"));
    addBtn->setAutoDefault(false);
    connect(addBtn, &QPushButton::clicked, this, &OfflineConfig::add);
    _entryGrid->addWidget(_addressField, 0, 0);
    _entryGrid->addWidget(_portField, 0, 1);
    _entryGrid->addWidget(addBtn, 0, 2);
    // The toggle column stays, so the columns line up with the entries'.
    _entryGrid->addItem(new QSpacerItem(_toggleColumn, 0, QSizePolicy::Fixed), 0, 3);

    auto *tableLayout = new QVBoxLayout(_table);
    tableLayout->setContentsMargins(1, 1, 1, 1);
    tableLayout->setSpacing(0);
    tableLayout->addWidget(_tableArea, 1);
    tableLayout->addWidget(_entryRow);

    content()->addWidget(_autoDetect);
    content()->addWidget(heading);
    content()->addWidget(_table, 1);
    drawTable();
}

void OfflineConfig::measureColumns()
{
    // In the dialog's own font, which every control of the table takes.
    const QFontMetrics fm(font());
    const auto buttonWidth = [this, &fm](const QStringList &texts) {
        int most = 0;
        for (const QString &text : texts) {
            QStyleOptionButton opt;
            opt.initFrom(this);
            opt.text = text;
            const QSize contents = fm.size(Qt::TextShowMnemonic, text) + QSize(2 * fm.horizontalAdvance(u' '), 0);
            most = qMax(most, style()->sizeFromContents(QStyle::CT_PushButton, &opt, contents, this).width());
        }
        return most;
    };
    _buttonColumn = buttonWidth({REMOVE, ADD});
    _toggleColumn = buttonWidth({DISABLE, ENABLE});

    // The longest port the field takes, with the cursor after it.
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    const QString longest(StaticAddressTable::PORT_MAX_LENGTH, u'0');
    const QSize text(fm.horizontalAdvance(longest) + 2 * 2 + 1, fm.height());
    const int field = style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, this).width();
    QLabel heading;
    heading.setFont(font());
    heading.setTextFormat(Qt::RichText);
    heading.setText(PORT_HEADING);
    _portColumn = qMax(field, heading.sizeHint().width());
}

void OfflineConfig::applyColumns(QGridLayout *grid) const
{
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, _portColumn);
    grid->setColumnMinimumWidth(2, _buttonColumn);
    grid->setColumnMinimumWidth(3, _toggleColumn);
}

int OfflineConfig::TableWidth(int screenWidth, qreal scalingList)
{
    return qRound((screenWidth < NARROW_SCREEN ? NARROW_TABLE_WIDTH : TABLE_WIDTH) * scalingList);
}

QMessageBox *OfflineConfig::AskDeleteStaticEntry(QWidget *parent, std::function<void(bool yes)> answered)
{
    QMessageBox *box = popUpBox(QMessageBox::Question, DELETE_STATIC_TITLE, DELETE_STATIC_TEXT,
                                QMessageBox::Yes | QMessageBox::No, parent, QStringLiteral("deleteStaticEntry"));
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)](int) {
        answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->show();
    return box;
}

void OfflineConfig::autoDetectClicked(bool checked)
{
    _settings.autoDetect = checked;
    ReconnectEvent reconnect;
    VantrelEvent::Dispatch(this, reconnect);
}

void OfflineConfig::add()
{
    StaticAddressTable table(_settings.manualIpAddresses);
    const QString error = table.Add(_addressField->text(), _portField->text());
    if (!error.isEmpty()) {
        // The typed texts stay in their fields to be mended.
        showError(error);
        return;
    }
    drawTable();
    ReconnectEvent reconnect;
    VantrelEvent::Dispatch(this, reconnect);
}

void OfflineConfig::remove(const QString &ipAddress, const QString &port)
{
    StaticAddressTable table(_settings.manualIpAddresses);
    for (const StaticAddressEntry &entry : table.Remove(ipAddress, port)) {
        DisconnectEvent disconnect(entry);
        VantrelEvent::Dispatch(this, disconnect);
    }
    drawTable();
}

void OfflineConfig::toggle(qsizetype row, QPushButton *button)
{
    StaticAddressTable table(_settings.manualIpAddresses);
    const std::optional<bool> enabled = table.ToggleEnabled(row);
    if (!enabled)
        return;
    showEnabled(button, *enabled);
    const StaticAddressEntry &entry = _settings.manualIpAddresses->at(row);
    VantrelEnableEvent event(*enabled ? VantrelEnableEvent::ENABLE : VantrelEnableEvent::DISABLE);
    event.ip = StaticAddressTable::Key(entry.ipAddress, entry.port);
    VantrelEvent::Dispatch(this, event);
}

void OfflineConfig::drawTable()
{
    // The old rows may be the sender of the click being handled: they go
    // once it has returned.
    if (QWidget *old = _tableArea->takeWidget())
        old->deleteLater();

    auto *rows = new QWidget(_tableArea);
    rows->setObjectName(QStringLiteral("rows"));
    rows->setAutoFillBackground(false);
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(_gutter, _gutter, _gutter, _gutter);
    grid->setHorizontalSpacing(2 * _gutter);
    grid->setVerticalSpacing(_gutter);
    applyColumns(grid);

    auto *addressHeading = new QLabel(ADDRESS_HEADING, rows);
    auto *portHeading = new QLabel(PORT_HEADING, rows);
    addressHeading->setObjectName(QStringLiteral("addressHeading"));
    portHeading->setObjectName(QStringLiteral("portHeading"));
    addressHeading->setTextFormat(Qt::RichText);
    portHeading->setTextFormat(Qt::RichText);
    addressHeading->setWordWrap(true);
    grid->addWidget(addressHeading, 0, 0);
    grid->addWidget(portHeading, 0, 1);

    int line = 1;
    int entryHeight = 0;
    if (_settings.manualIpAddresses) {
        const QList<StaticAddressEntry> &entries = *_settings.manualIpAddresses;
        for (qsizetype row = 0; row < entries.size(); ++row, ++line) {
            const StaticAddressEntry &entry = entries[row];
            auto *address = entryText(entry.ipAddress, rows);
            address->setObjectName(QStringLiteral("entryAddress"));
            auto *port = entryText(entry.port, rows);
            port->setObjectName(QStringLiteral("entryPort"));
            auto *removeBtn = new QPushButton(REMOVE, rows);
            removeBtn->setObjectName(QStringLiteral("removeButton"));
            // Enter in a field must not press a row's button.
            removeBtn->setAutoDefault(false);
            auto *toggleBtn = new QPushButton(rows);
            toggleBtn->setObjectName(QStringLiteral("enableToggle"));
            toggleBtn->setCheckable(true);
            toggleBtn->setAutoDefault(false);
            showEnabled(toggleBtn, StaticAddressTable::IsEnabled(entry));

            connect(removeBtn, &QPushButton::clicked, this,
                    [this, ipAddress = entry.ipAddress, portText = entry.port] { remove(ipAddress, portText); });
            connect(toggleBtn, &QPushButton::clicked, this, [this, row, toggleBtn] { toggle(row, toggleBtn); });

            grid->addWidget(address, line, 0);
            grid->addWidget(port, line, 1);
            grid->addWidget(removeBtn, line, 2);
            grid->addWidget(toggleBtn, line, 3);
            entryHeight = qMax(entryHeight, removeBtn->sizeHint().height());
        }
    }
    grid->setRowStretch(line, 1);
    _tableArea->setWidget(rows);
    rows->setAutoFillBackground(false);

    // The headings and the first entries without scrolling; more scroll, and
    // the scroll bar's room is kept in the entry row so the columns align.
    const int entries = line - 1;
    const bool scrolls = entries > VISIBLE_ENTRIES;
    const int shown = qMin(entries, VISIBLE_ENTRIES);
    const int height = 2 * _gutter + addressHeading->sizeHint().height() + shown * (entryHeight + _gutter);
    _tableArea->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    _tableArea->setMinimumHeight(height);
    const int bar = scrolls ? _tableArea->verticalScrollBar()->sizeHint().width() : 0;
    _entryGrid->setContentsMargins(_gutter, _gutter, _gutter + bar, _gutter);
    const int least = 2 * _gutter + 3 * 2 * _gutter + _portColumn + _buttonColumn + _toggleColumn + bar
        + QFontMetrics(font()).horizontalAdvance(QStringLiteral("000.000.000.000")) + 2;
    _table->setMinimumWidth(qMax(TableWidth(MainScreenWidth(), _ScalingList), least));

    _addressField->clear();
    _portField->setText(StaticAddressTable::DEFAULT_PORT);
    _addressField->setFocus();
}

void OfflineConfig::showError(const QString &text)
{
    popUpBox(QMessageBox::Warning, TITLE, text, QMessageBox::Ok, this, QStringLiteral("configError"))->show();
}
