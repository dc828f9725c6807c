#include "controls/menus/config/ConfigMenuLocal.h"

#include <QResizeEvent>

#include "QuennickSettings.h"
#include "controls/StatusPanel.h"
#include "controls/menus/config/ConfigMenuSharedWords.h"
#include "controls/menus/config/ConfigPageAdvanced.h"
#include "controls/menus/config/ConfigPageBasic.h"
#include "controls/menus/config/ConfigPageSettings.h"
#include "controls/menus/config/ConfigPageTech.h"
#include "controls/menus/OfflineAbout.h"
#include "dialogs/EULAShower.h"
#include "dialogs/WindGraphControlDialog.h"
#include "controls/monitor.h"
#include "modules/VantrelInfoMsgFactory.h"
#include "modules/VantrelRegisterConversions.h"

using Option = ConfigMenuLocal::Option;

const QList<Option> ConfigMenuLocal::_updateFreqList{
    {QStringLiteral("Never"), 0},     {QStringLiteral("Daily"), 1},    {QStringLiteral("Weekly"), 7},
    {QStringLiteral("Biweekly"), 14}, {QStringLiteral("Monthly"), 30},
};
const QList<Option> ConfigMenuLocal::_auxEnableList{
    {QStringLiteral("Off"), 0}, {QStringLiteral("Auto"), 1}, {QStringLiteral("On"), 2}};
const QList<Option> ConfigMenuLocal::_aux2BrindorDcAcData{{QStringLiteral("AC"), 0}, {QStringLiteral("DC"), 1}};
const QList<Option> ConfigMenuLocal::_ledModeFunctionList{
    {QStringLiteral("Off"), 0},       {QStringLiteral("Tovin Mode"), 1}, {QStringLiteral("Blinky"), 2},
    {QStringLiteral("LED 1"), 3},     {QStringLiteral("Comm Test"), 4},  {QStringLiteral("Net Test"), 5},
};
const QList<Option> ConfigMenuLocal::_mpptActiveList{{QStringLiteral("On"), 1}, {QStringLiteral("Off"), 0}};
const QList<Option> ConfigMenuLocal::_vantrelWebAccessData{
    {QStringLiteral("Enabled"), 2}, {QStringLiteral("Disabled"), 0}};
const QList<Option> ConfigMenuLocal::_vantrelAddressTypeData{
    {QStringLiteral("Static"), 0}, {QStringLiteral("DHCP"), 1}};
const QList<Option> ConfigMenuLocal::_qsetComboData{
    {QStringLiteral("12 V"), 12}, {QStringLiteral("24 V"), 24},   {QStringLiteral("36 V"), 36},
    {QStringLiteral("48 V"), 48}, {QStringLiteral("60 V"), 60},   {QStringLiteral("72 V"), 72},
    {QStringLiteral("84 V"), 84}, {QStringLiteral("96 V"), 96},   {QStringLiteral("108 V"), 108},
    {QStringLiteral("120 V"), 120},
};
const QList<Option> ConfigMenuLocal::_usbModeData{
    {QStringLiteral("Log Dump"), 0},      {QStringLiteral("MODBUS Dump"), 1}, {QStringLiteral("Disable"), 2},
    {QStringLiteral("Advanced"), 3},      {QStringLiteral("Reserved"), 4},    {QStringLiteral("Solar I/V"), 5},
    {QStringLiteral("Advanced Test"), 6}, {QStringLiteral("Advanced Test 2"), 7},
};


namespace {

// Indexes into the two lists.
namespace Settings {
constexpr int INFO_FLAGS_1 = 0;
constexpr int INFO_FLAGS_2 = 1;
constexpr int APP_REVISION = 2;
constexpr int NET_REVISION = 3;
constexpr int UNIT_ID = 4;
} // namespace Settings

namespace Pages {
constexpr int UNIT_ID = 0;
constexpr int APP_REVISION = 5;
constexpr int FORCE_FLAGS = 9;
constexpr int INFO_FLAGS_1 = 10;
constexpr int INFO_FLAGS_2 = 11;
constexpr int BATTERY_NOMINAL = 33;
constexpr int ENABLE_FLAGS_1 = 39;
constexpr int ENABLE_FLAGS_2 = 59;
constexpr int ENABLE_FLAGS_3 = 77;
} // namespace Pages

bool controllerPage(uint page)
{
    return page >= ConfigMenuLocal::SUBMENU_VANTREL_BASIC && page <= ConfigMenuLocal::SUBMENU_VANTREL_TECH;
}

template <class T>
T *ancestor(const QObject *o)
{
    for (QObject *p = o->parent(); p; p = p->parent())
        if (auto *found = qobject_cast<T *>(p))
            return found;
    return nullptr;
}

} // namespace

int ConfigMenuLocal::IndexOf(const QList<Option> &list, int value)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].value == value)
            return i;
    return -1;
}

ConfigMenuLocal::ConfigMenuLocal(QWidget *parent)
    : ConfigMenuLocal(ViewContext(), parent)
{
}

ConfigMenuLocal::ConfigMenuLocal(const ViewContext &context, QWidget *parent)
    : MonitorMenuClass(context, parent)
{
    SetSubMenuList(QStringLiteral("<menus>"
                                  "<menu title='Settings' help='' active='true'/>"
                                  "<menu title='Basic' help='' active='true'/>"
                                  "<menu title='Advanced' help='' active='true'/>"
                                  "<menu title='Tech' help='' active='true'/>"
                                  "</menus>"));
}

ConfigMenuLocal::~ConfigMenuLocal() = default;

bool ConfigMenuLocal::FirmwareTooOld(quint32 appRevision, quint32 networkRevision)
{
    return appRevision < MIN_APP_REVISION && networkRevision < MIN_NETWORK_REVISION;
}

QUrl ConfigMenuLocal::MakerSite() const
{
    return _context.makerSite.isEmpty() ? QUrl(OfflineAbout::DEFAULT_MAKER_SITE) : _context.makerSite;
}

bool ConfigMenuLocal::MenuActive(uint page) const
{
    if (controllerPage(page))
        return !_vantrel_locked && !_wrong_firmware_version;
    return true;
}

bool ConfigMenuLocal::GrowPane() const
{
    return controllerPage(_activeSubMenu);
}

bool ConfigMenuLocal::PageInitialized(uint page) const
{
    return const_cast<ConfigMenuLocal *>(this)->initialized(page);
}

bool &ConfigMenuLocal::initialized(uint page)
{
    switch (page) {
    case SUBMENU_VANTREL_BASIC:
        return _basicInitialized;
    case SUBMENU_VANTREL_ADVANCED:
        return _advancedInitialized;
    case SUBMENU_VANTREL_TECH:
        return _techInitialized;
    default:
        return _settingsInitialized;
    }
}

ConfigPage *ConfigMenuLocal::Page(uint page) const
{
    switch (page) {
    case SUBMENU_SETTINGS:
        return _appConfigBkg;
    case SUBMENU_VANTREL_BASIC:
        return _vantrelBasicCnvs;
    case SUBMENU_VANTREL_ADVANCED:
        return _vantrelAdvancedCnvs;
    case SUBMENU_VANTREL_TECH:
        return _vantrelTechCnvs;
    default:
        return nullptr;
    }
}

StatusPanel *ConfigMenuLocal::statusPanel() const
{
    return ancestor<StatusPanel>(this);
}

monitor *ConfigMenuLocal::monitorView() const
{
    return ancestor<monitor>(this);
}

quint32 ConfigMenuLocal::DeviceID() const
{
    const StatusPanel *panel = statusPanel();
    return panel ? panel->DeviceID() : 0;
}

int ConfigMenuLocal::PanelWidth(int menuWidth)
{
    const int g3 = 3 * 5;
    return qMax(0, 2 * int(menuWidth / 2.0 - g3) + g3);
}

int ConfigMenuLocal::PanelHeight(int menuHeight)
{
    // Signed: a menu shorter than its margins gets an empty panel, not a
    // wrapped-around one.
    return qMax(0, menuHeight - 2 * 5 - 5);
}

void ConfigMenuLocal::createChildren()
{
    _appConfigBkg = new ConfigPageSettings(this, this);
    _vantrelBasicCnvs = new ConfigPageBasic(this, this);
    _vantrelAdvancedCnvs = new ConfigPageAdvanced(this, this);
    _vantrelTechCnvs = new ConfigPageTech(this, this);
    _settingsHeight = PanelHeight(height());
    for (uint page = SUBMENU_SETTINGS; page <= SUBMENU_VANTREL_TECH; ++page) {
        ConfigPage *p = Page(page);
        p->setGeometry(0, 5, PanelWidth(width()), _settingsHeight);
        p->hide();
        _menus[page] = {p};
    }
}

void ConfigMenuLocal::resizeEvent(QResizeEvent *event)
{
    MonitorMenuClass::resizeEvent(event);
    handleResize();
}

void ConfigMenuLocal::handleResize()
{
    if (_fResize)
        return;
    _fResize = true;
    // One layout pass for a burst of resizes (the grow pane slides).
    QMetaObject::invokeMethod(
        this, [this] { updateDisplayList(width(), height()); }, Qt::QueuedConnection);
}

void ConfigMenuLocal::updateDisplayList(int w, int h)
{
    if (!_fResize)
        return;
    _fResize = false;
    if (!_appConfigBkg)
        return;
    const int panelWidth = PanelWidth(w);
    const int panelHeight = PanelHeight(h);
    _appConfigBkg->setGeometry(0, 5, panelWidth, qMin(_settingsHeight, panelHeight));
    for (ConfigPage *p : {static_cast<ConfigPage *>(_vantrelBasicCnvs), static_cast<ConfigPage *>(_vantrelAdvancedCnvs),
                          static_cast<ConfigPage *>(_vantrelTechCnvs)})
        p->setGeometry(0, 5, panelWidth, panelHeight);
}

void ConfigMenuLocal::ActivateSubMenu(uint page)
{
    // The page shows with its first reply, not before: nothing is shown
    // while the device's register cache is not valid.
    for (const QList<QWidget *> &widgets : std::as_const(_menus))
        for (QWidget *w : widgets)
            w->hide();
    if (_appConfigBkg)
        _appConfigBkg->FillSavedCode();
    _activeSubMenu = page;
}

QList<uint> ConfigMenuLocal::RequestList() const
{
    return controllerPage(_activeSubMenu) ? ConfigMenuReply::PagesList(_firmware_rev) : ConfigMenuReply::SETTINGS_LIST;
}

void ConfigMenuLocal::handleTimerEvent()
{
    _requested = RequestList();
    SendTransaction(generateDataRequest(this, _requested));
}

void ConfigMenuLocal::SetDataValues(const QVariantList &values)
{
    const std::optional<ConfigMenuReply> reply =
        ConfigMenuReply::Make(_requested.isEmpty() ? RequestList() : _requested, values, _plans);
    if (!reply)
        return;
    if (controllerPage(_activeSubMenu) && reply->size() == ConfigMenuReply::PAGES_LIST_SIZE)
        routePage(_activeSubMenu, *reply);
    else if (!controllerPage(_activeSubMenu) && reply->size() == ConfigMenuReply::SETTINGS_LIST.size())
        routeSettings(*reply);
}

void ConfigMenuLocal::routeSettings(const ConfigMenuReply &reply)
{
    _settingsReplied = true;
    _firmware_rev = reply.Unsigned(Settings::APP_REVISION);
    _wrong_firmware_version = FirmwareTooOld(_firmware_rev, reply.Unsigned(Settings::NET_REVISION));
    handleLockState(reply.Unsigned(Settings::INFO_FLAGS_1), reply.Unsigned(Settings::INFO_FLAGS_2));
    prepareModel(reply.Unsigned(Settings::UNIT_ID));
    if (!_settingsInitialized) {
        if (!_wrong_firmware_version && _vantrel_locked && _appConfigBkg)
            _appConfigBkg->ResendCode();
        _settingsInitialized = true;
    }
}

void ConfigMenuLocal::routePage(uint page, const ConfigMenuReply &reply)
{
    // Every page's reply carries the shared registers; each keeps them current.
    _forceFlags = reply.Unsigned(Pages::FORCE_FLAGS);
    _app_revision = reply.Unsigned(Pages::APP_REVISION);
    _batteryVoltage = reply.Unsigned(Pages::BATTERY_NOMINAL);
    _enableFlags = reply.Unsigned(Pages::ENABLE_FLAGS_1) & 0xFFFFu;
    _enableFlags2 = reply.Unsigned(Pages::ENABLE_FLAGS_2) & 0xFFFFu;
    _enableFlags3 = reply.Unsigned(Pages::ENABLE_FLAGS_3) & 0xFFFFu;
    readSharedWords(reply);
    // Also before any Settings reply of this menu: the model of register 4101.
    prepareModel(reply.Unsigned(Pages::UNIT_ID));

    ConfigPage *p = Page(page);
    if (!p)
        return;
    bool &loaded = initialized(page);
    if (!loaded) {
        loaded = true;
        p->FirstLoad(reply);
    }
    p->OfferToGroups(reply);
    p->EveryReply(reply);
    handleLockState(reply.Unsigned(Pages::INFO_FLAGS_1), reply.Unsigned(Pages::INFO_FLAGS_2));
}

void ConfigMenuLocal::prepareModel(quint32 unitIdWord)
{
    unitIdWord &= 0xFFFFu;
    _unitType = VantrelRegisterConversions::UnitType4101(unitIdWord);
    if (_unitIdWord == unitIdWord)
        return;
    _unitIdWord = unitIdWord;
    _vantrelTypeInfo = VantrelInfoMsgFactory::Factory(QString::number(unitIdWord));
    for (uint page = SUBMENU_SETTINGS; page <= SUBMENU_VANTREL_TECH; ++page)
        if (ConfigPage *p = Page(page))
            p->ModelChanged();
}

void ConfigMenuLocal::handleLockState(quint32 infoFlags1, quint32)
{
    _vantrel_locked = (infoFlags1 & LOCK_BIT) != 0;
    for (QWidget *w : _menus.value(_activeSubMenu))
        w->show();
    if (controllerPage(_activeSubMenu))
        if (ConfigPage *p = Page(_activeSubMenu))
            p->ApplyLock(_vantrel_locked, _app_revision);
    if (_appConfigBkg) {
        // Known only from a Settings reply.
        if (_settingsReplied && _wrong_firmware_version)
            _appConfigBkg->ShowUpgradeTooltip();
        _appConfigBkg->LockStateSeen(_vantrel_locked);
    }
}

ConfigMenuSharedWords *ConfigMenuLocal::sharedWords()
{
    if (!_shared) {
        // Kept by the device's status panel, so the next Config menu of the
        // device starts from what this one wrote.
        StatusPanel *panel = statusPanel();
        _shared = ConfigMenuSharedWords::For(panel ? static_cast<QObject *>(panel) : this);
    }
    return _shared;
}

void ConfigMenuLocal::readSharedWords(const ConfigMenuReply &reply)
{
    for (uint reg : ConfigMenuSharedWords::SHARED_REGISTERS)
        if (reply.Read(reg))
            sharedWords()->Read(reg, reply.Word(reg));
}

std::optional<quint16> ConfigMenuLocal::LatestWord(uint reg) const
{
    return _shared ? _shared->Latest(reg) : std::nullopt;
}

QList<TransactionPtr> ConfigMenuLocal::SendWrites(const QList<WritePayload> &payloads, Store store)
{
    QList<TransactionPtr> sent;
    for (const WritePayload &payload : payloads) {
        TransactionPtr t = generateWriteRequest(this, payload);
        sharedWords()->Sent(payload);
        SendTransaction(t);
        if (!t->Taken()) {
            // No device behind the menu: it will never be answered.
            sharedWords()->Answered(payload, false);
            continue;
        }
        sent.append(t);
    }
    if (store == Store::After)
        if (TransactionPtr t = CommitSettingsToEEPROM())
            sent.append(t);
    return sent;
}

TransactionPtr ConfigMenuLocal::CommitSettingsToEEPROM()
{
    return SendWrites({VantrelRegisterConversions::ForceWriteToEEPROM4160(double(_forceFlags & 0xFFFFu))}, Store::No)
        .value(0);
}

void ConfigMenuLocal::transactionComplete(const TransactionPtr &transaction)
{
    if (!transaction)
        return;
    if (transaction->type() == Transaction::WRITE_REQUEST && _shared) {
        const std::optional<QVariantList> request = transaction->GetRequest();
        if (request && !request->isEmpty() && request->first().canConvert<WritePayload>())
            _shared->Answered(request->first().value<WritePayload>(), !transaction->isError());
    }
    for (uint page = SUBMENU_SETTINGS; page <= SUBMENU_VANTREL_TECH; ++page)
        if (ConfigPage *p = Page(page))
            p->TransactionComplete(transaction);
}

void ConfigMenuLocal::ReloadPage(uint page)
{
    initialized(page) = false;
    if (ConfigPage *p = Page(page))
        p->ReloadGroups();
}

void ConfigMenuLocal::handleWindButton()
{
    WindGraphControlDialog::Open(this);
}
