#include "controls/menus/config/ConfigPageSettings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "QuennickSettings.h"
#include "controls/ThemeColor.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/monitor.h"
#include "events/VantrelColorChangeEvent.h"
#include "modules/VantrelRegisterConversions.h"

namespace {

constexpr double ROW_HEIGHT = 20;

} // namespace

// Colour picker.

ConfigColorPicker::ConfigColorPicker(int side, QWidget *parent)
    : QAbstractButton(parent)
    , _side(side)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &ConfigColorPicker::openDialog);
}

void ConfigColorPicker::setColor(quint32 rgb)
{
    _color = rgb & 0xFFFFFF;
    update();
}

QSize ConfigColorPicker::sizeHint() const
{
    return {_side * 2, _side};
}

void ConfigColorPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBrush(ThemeColor::ToQColor(_color));
    p.drawRoundedRect(box, 3, 3);
}

void ConfigColorPicker::openDialog()
{
    if (_dialog) {
        _dialog->raise();
        return;
    }
    // The application's own dialog, the same on every desktop.
    _dialog = new QColorDialog(ThemeColor::ToQColor(_color), window());
    _dialog->setOption(QColorDialog::DontUseNativeDialog);
    _dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(_dialog, &QColorDialog::colorSelected, this, [this](const QColor &c) {
        const quint32 rgb = c.rgb() & 0xFFFFFF;
        if (rgb == _color)
            return;
        setColor(rgb);
        emit colorChosen(rgb);
    });
    _dialog->open();
}

// Page.

ConfigPageSettings::ConfigPageSettings(ConfigMenuLocal *menu, QWidget *parent)
    : ConfigPage(menu, ConfigMenuLocal::SUBMENU_SETTINGS, parent)
{
    const QuennickSettings &s = menu->Context().settings();
    const int rowHeight = Scaled(ROW_HEIGHT);
    int rowIndex = 0;
    const auto row = [&] {
        auto *line = new QHBoxLayout;
        line->setSpacing(Scaled(6));
        ContentLayout()->insertLayout(rowIndex++, line);
        return line;
    };
    const auto sized = [&](auto *w) {
        w->setFont(Font(false));
        w->setFixedHeight(rowHeight);
        return w;
    };

    QHBoxLayout *colorRow = row();
    auto *colorLabel = sized(new QLabel(tr("Monitor Color"), Content()));
    colorLabel->setFont(Font(true));
    _themeColor = sized(new ConfigColorPicker(rowHeight, Content()));
    _themeColor->setColor(s.themeColor);
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(_themeColor);
    colorRow->addStretch(1);
    connect(_themeColor, &ConfigColorPicker::colorChosen, this, &ConfigPageSettings::handleColorChange);

    QHBoxLayout *updateRow = row();
    auto *updateLabel = sized(new QLabel(tr("Check for Updates"), Content()));
    updateLabel->setFont(Font(true));
    _updateFrequency = sized(new QComboBox(Content()));
    for (const ConfigMenuLocal::Option &o : ConfigMenuLocal::_updateFreqList)
        _updateFrequency->addItem(o.label, o.value);
    // A value that is not listed shows the first entry and stays as it is
    // until the user chooses.
    _updateFrequency->setCurrentIndex(
        qMax(0, ConfigMenuLocal::IndexOf(ConfigMenuLocal::_updateFreqList, int(s.updateCheckFrequency))));
    connect(_updateFrequency, &QComboBox::activated, this, &ConfigPageSettings::handleCbUpdateFreqChange);
    _updateNow = sized(new QPushButton(tr("Update Now"), Content()));
    // Nothing checks for updates: the choice is only kept.
    _updateNow->setEnabled(false);
    updateRow->addWidget(updateLabel);
    updateRow->addWidget(_updateFrequency);
    updateRow->addWidget(_updateNow);
    updateRow->addStretch(1);

    _autoDetect = sized(new QCheckBox(tr("Autodetect Vantrels"), Content()));
    _autoDetect->setChecked(s.autoDetect);
    connect(_autoDetect, &QCheckBox::clicked, this, &ConfigPageSettings::handleChAutoDetect);
    QHBoxLayout *autoDetectRow = row();
    autoDetectRow->addWidget(_autoDetect);
    autoDetectRow->addStretch(1);

    _logEnabled = sized(new QCheckBox(tr("Enable Data Logging"), Content()));
    _logEnabled->setChecked(s.logEnabled);
    connect(_logEnabled, &QCheckBox::clicked, this, &ConfigPageSettings::handleChLogEnabled);
    QHBoxLayout *logRow = row();
    logRow->addWidget(_logEnabled);
    logRow->addStretch(1);

    QHBoxLayout *unlockRow = row();
    _vantrelPassLabel = sized(new QLabel(tr("<b>Unlock Code:</b> QV"), Content()));
    _vantrelPassLabel->setTextFormat(Qt::RichText);
    _vantrelPassLabel->setToolTip(UNLOCK_TOOLTIP);
    _vantrelPass = sized(new QLineEdit(Content()));
    _vantrelPass->setEchoMode(QLineEdit::Password);
    _vantrelPass->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _vantrelPass));
    _vantrelPass->setToolTip(UNLOCK_TOOLTIP);
    _vantrelPassCommit = new ConfigCommitButton(*this, Content());
    _vantrelPassCommit->setToolTip(UNLOCK_COMMIT_TOOLTIP);
    // An empty field has nothing to send.
    _vantrelPassCommit->setEnabled(false);
    connect(_vantrelPass, &QLineEdit::textChanged, this,
            [this](const QString &text) { _vantrelPassCommit->setEnabled(!text.isEmpty()); });
    connect(_vantrelPassCommit, &QAbstractButton::clicked, this, &ConfigPageSettings::handlePasswordChange);
    connect(_vantrelPass, &QLineEdit::returnPressed, this, &ConfigPageSettings::handlePasswordChange);
    unlockRow->addWidget(_vantrelPassLabel);
    unlockRow->addWidget(_vantrelPass, 1);
    unlockRow->addWidget(_vantrelPassCommit);
}

void ConfigPageSettings::handleColorChange(quint32 rgb)
{
    menu()->Context().settings().themeColor = rgb;
    if (monitor *view = menu()->monitorView())
        view->setColor(rgb);
    VantrelColorChangeEvent event(VantrelColorChangeEvent::COLOR_CHANGED, rgb);
    VantrelEvent::Dispatch(menu(), event);
}

void ConfigPageSettings::handleCbUpdateFreqChange(int index)
{
    if (index >= 0 && index < ConfigMenuLocal::_updateFreqList.size())
        menu()->Context().settings().updateCheckFrequency = quint32(ConfigMenuLocal::_updateFreqList[index].value);
}

void ConfigPageSettings::handleChAutoDetect(bool checked)
{
    // Taken at the next start or reconnect from the Configuration dialog.
    menu()->Context().settings().autoDetect = checked;
}

void ConfigPageSettings::handleChLogEnabled(bool checked)
{
    // The poll loop starts or ends each device's logging at its next reply.
    menu()->Context().settings().logEnabled = checked;
    if (checked)
        Tell(LOGGING_MESSAGE);
}

std::optional<quint32> ConfigPageSettings::ParseCode(const QString &text, QString *why)
{
    const auto fail = [why](const QString &reason) -> std::optional<quint32> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (text.isEmpty())
        return fail(QString());
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return fail(CODE_NOT_DIGITS);
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // Digits only, so a failure is an overflow.
    if (!ok || value > LARGEST_CODE)
        return fail(CODE_TOO_LARGE);
    return quint32(value);
}

void ConfigPageSettings::handlePasswordChange()
{
    sendCode(_vantrelPass->text(), true);
}

void ConfigPageSettings::ResendCode()
{
    sendCode(_vantrelPass->text(), false);
}

void ConfigPageSettings::sendCode(const QString &code, bool tellUser)
{
    QString why;
    if (!ParseCode(code, &why)) {
        if (tellUser && !why.isEmpty())
            Tell(why);
        return;
    }
    const QList<TransactionPtr> sent =
        menu()->SendWrites({VantrelRegisterConversions::PasswToReg20492(code)}, ConfigMenuLocal::Store::No);
    if (sent.isEmpty())
        return;
    _pendingCode = code;
    _pendingDevice = menu()->DeviceID();
    _pendingWrite = sent.first();
    _pendingAnswered = false;
}

void ConfigPageSettings::TransactionComplete(const TransactionPtr &transaction)
{
    if (!transaction || transaction != _pendingWrite.lock())
        return;
    if (transaction->isError()) {
        // Not taken by the controller: nothing to remember.
        _pendingCode.clear();
        return;
    }
    _pendingAnswered = true;
}

void ConfigPageSettings::LockStateSeen(bool locked)
{
    if (locked || !_pendingAnswered || _pendingCode.isEmpty())
        return;
    if (_pendingDevice != 0)
        menu()->Context().settings().passwords.insert(_pendingDevice, _pendingCode);
    _pendingCode.clear();
    _pendingAnswered = false;
}

void ConfigPageSettings::FillSavedCode()
{
    const quint32 id = menu()->DeviceID();
    const QuennickSettings &s = menu()->Context().settings();
    if (!s.system.contains(id))
        return;
    const std::optional<QString> code = s.passwords.value(id);
    if (code && !code->isEmpty())
        _vantrelPass->setText(*code);
}

void ConfigPageSettings::ShowUpgradeTooltip()
{
    const QString text =
        ConfigMenuLocal::UPGRADE_TEXT_BEFORE + menu()->MakerSite().toString() + ConfigMenuLocal::UPGRADE_TEXT_AFTER;
    _vantrelPassLabel->setToolTip(text);
    _vantrelPass->setToolTip(text);
}
