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

OfflineConfig::OfflineConfig(QuennickSettings &settings, QWidget *parent)
    : OfflineMenuClass(TITLE, parent),
      _settings(settings),
      _autoDetect(new QCheckBox(AUTO_DETECT, this)),
      _tableArea(new QScrollArea(this))
{
    _autoDetect->setObjectName(QStringLiteral("autoDetect"));
    _autoDetect->setChecked(_settings.autoDetect);
    // A light box, so the tick stands out on the dark ground.
    QPalette boxColours = _autoDetect->palette();
    boxColours.setColor(QPalette::Base, QColor(TEXT));
    boxColours.setColor(QPalette::Text, QColor(GROUND));
    _autoDetect->setPalette(boxColours);
    connect(_autoDetect, &QCheckBox::clicked, this, &OfflineConfig::autoDetectClicked);

    auto *heading = new QLabel(STATIC_ADDRESSES, this);
    heading->setObjectName(QStringLiteral("staticAddresses"));

    _tableArea->setObjectName(QStringLiteral("tableArea"));
    _tableArea->setFrameShape(QFrame::Box);
    _tableArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _tableArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _tableArea->setWidgetResizable(true);
    _tableArea->setFixedWidth(TableWidth(MainScreenWidth(), _ScalingList));

    content()->addWidget(_autoDetect);
    content()->addWidget(heading);
    content()->addWidget(_tableArea, 1);
    drawTable();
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

    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("rows"));
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(_gutter, _gutter, _gutter, _gutter);
    grid->setHorizontalSpacing(2 * _gutter);
    grid->setVerticalSpacing(_gutter);
    grid->setColumnStretch(0, 1);

    auto *addressHeading = new QLabel(ADDRESS_HEADING, rows);
    auto *portHeading = new QLabel(PORT_HEADING, rows);
    addressHeading->setTextFormat(Qt::RichText);
    portHeading->setTextFormat(Qt::RichText);
    grid->addWidget(addressHeading, 0, 0);
    grid->addWidget(portHeading, 0, 1);

    int line = 1;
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
        }
    }

    _addressField = new QLineEdit(rows);
    _addressField->setObjectName(QStringLiteral("addressField"));
    _portField = new QLineEdit(StaticAddressTable::DEFAULT_PORT, rows);
    _portField->setObjectName(QStringLiteral("portField"));
    _portField->setMaxLength(StaticAddressTable::PORT_MAX_LENGTH);
    _portField->setFixedWidth(_portField->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 4 * _gutter);
    auto *addBtn = new QPushButton(ADD, rows);
    addBtn->setObjectName(QStringLiteral("addButton"));
    addBtn->setAutoDefault(false);
    connect(addBtn, &QPushButton::clicked, this, &OfflineConfig::add);
    grid->addWidget(_addressField, line, 0);
    grid->addWidget(_portField, line, 1);
    grid->addWidget(addBtn, line, 2);
    grid->setRowStretch(line + 1, 1);

    _tableArea->setWidget(rows);
    _addressField->setFocus();
}

void OfflineConfig::showError(const QString &text)
{
    popUpBox(QMessageBox::Warning, TITLE, text, QMessageBox::Ok, this, QStringLiteral("configError"))->show();
}
