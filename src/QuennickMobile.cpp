#include "QuennickMobile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "SettingsStorage.h"
#include "controls/AppFonts.h"
#include "controls/AppStyle.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanel.h"
#include "controls/StatusPanelAdapter.h"
#include "controls/VantrelNameWindow.h"
#include "controls/ViewRescale.h"
#include "controls/WriteProgressBox.h"
#include "controls/menus/OfflineAbout.h"
#include "controls/menus/OfflineConfig.h"
#include "controls/menus/OfflineExitApp.h"
#include "dialogs/EULAShower.h"
#include "dialogs/ExportSaveDialog.h"
#include "events/DisconnectEvent.h"
#include "events/ReconnectEvent.h"
#include "events/StatusPanelSizeEvent.h"
#include "events/VantrelEnableEvent.h"
#include "events/VantrelSwitchPanelEvent.h"
#include "modbus/ModbusCommIfc.h"
#include "modbus/ModbusPort.h"
#include "modules/LogWriter.h"
#include "modules/VantrelDataLogger.h"
#include "utils/KeychainSecretStore.h"
#include "utils/ObjectSerializer.h"

namespace {

using S = StatusPanelStates;

// Measures in list-scale units.
constexpr double MENU_HEIGHT = 20;
constexpr double MENU_FONT = 18; // times the text scale
constexpr double ROW_PITCH = 30;
const QSize WINDOW_SIZE{800, 600};

const QString MENU_SHEET = QStringLiteral(
    "QMenuBar#menuStyle { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a4f55, stop:1 #23272b);"
    " color: #eeeeee; border-bottom: 1px solid #111111; }"
    "QMenuBar#menuStyle::item { background: transparent; padding: 2px 12px; }"
    "QMenuBar#menuStyle::item:selected { background: #5d646c; }"
    "QMenu { background: #2b2f34; color: #eeeeee; border: 1px solid #111111; }"
    "QMenu::item { padding: 4px 24px; }"
    "QMenu::item:selected { background: #5d646c; }");

const QColor CANVAS_TOP(0x2B2F34);
const QColor CANVAS_BOTTOM(0x0E1012);

// The window's ground, behind the status rows and dashboards.
class Canvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, CANVAS_TOP);
        g.setColorAt(1, CANVAS_BOTTOM);
        p.fillRect(rect(), g);
    }
};

TvdModbusDescriptorIpPtr descriptorIp(const ModbusCommIfc *transport)
{
    return transport ? std::dynamic_pointer_cast<TvdModbusDescriptorIp>(transport->descriptor()) : nullptr;
}

} // namespace

QuennickSettings &QuennickMobile::AppSettings()
{
    // Made on first use, after the record's own constants.
    static QuennickSettings settings;
    return settings;
}

QuennickMobile::QuennickMobile()
    : QuennickMobile(Environment{})
{
}

QuennickMobile::QuennickMobile(const Environment &environment, QWidget *parent)
    : QMainWindow(parent)
    , _environment(environment)
    , _aspect(S::STATUS_PANEL_ASPECT_MEDIUM)
{
    _root = this;
    _Closing = false;
    setWindowTitle(QStringLiteral("Vantrel Charge Controller Monitor"));

    // Start-up, first half: scale factors, settings, timers. The window is
    // to take the screen's available area; its frame is known once it is
    // shown, and the first settled size chooses the factors again.
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), WINDOW_SIZE);
    const int screenWidth = _environment.screenWidth > 0 ? _environment.screenWidth
                                                         : (screen ? screen->geometry().width() : WINDOW_SIZE.width());
    const Scale scale =
        _environment.screenWidth > 0 ? ScaleFor(screenWidth) : ScaleForWindow(available.width());
    _Scaling = scale.scaling;
    _ScalingList = scale.list;
    _ScalingText = scale.text;
    _views = ViewContext(scale, _appSettings, screenWidth, MakerSite());

    ObjectSerializer::SetStorageDirectory(_environment.storageDirectory);
    SecretStore *secrets = _environment.secrets;
    if (!secrets) {
        _ownSecrets = std::make_unique<KeychainSecretStore>(QCoreApplication::applicationName());
        secrets = _ownSecrets.get();
    }
    _storage = new SettingsStorage(secrets, this);
    connect(_storage, &SettingsStorage::secretStoreUnavailable, this, &QuennickMobile::tell);
    takeStorageDirectory();
    loadSettings(GetAppVersion());
    AppStyle::Apply(_appSettings.themeColor, _ScalingText);

    // The logging timer takes its delay from the settings just read.
    _poll = std::make_unique<PollLoop>(&_appSettings, _environment.timings);
    _poll->SetLoggingAllowed(!_readOnly);
    connect(_poll.get(), &PollLoop::userMessage, this, &QuennickMobile::tell);
    // Saving may wait on the secret store: not inside the tick.
    connect(_poll.get(), &PollLoop::shutDownDue, this, &QuennickMobile::shutDown, Qt::QueuedConnection);
    _poll->Start();

    auto *canvas = new Canvas(this);
    cnvsApp = canvas;
    cnvsApp->setObjectName(QStringLiteral("cnvsApp"));
    setCentralWidget(cnvsApp);
    // Rows below the window are scrolled to; the canvas shows through.
    _deviceList = new QScrollArea(cnvsApp);
    _deviceList->setObjectName(QStringLiteral("deviceList"));
    _deviceList->setFrameShape(QFrame::NoFrame);
    _deviceList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _deviceList->setWidgetResizable(false);
    _deviceList->viewport()->setAutoFillBackground(false);
    _rows = new QWidget;
    _rows->setObjectName(QStringLiteral("deviceRows"));
    _deviceList->setWidget(_rows);
    _rows->setAutoFillBackground(false);
    _modbus_write_modal = new WriteProgressBox(cnvsApp);
    _modbus_write_modal->Follow(_poll.get());

    _sysIfc = new ModbusIfc(_environment.detectPort, this);
    if (_environment.detectClock)
        _sysIfc->setClock(_environment.detectClock);
    _exportDialogs = std::make_shared<ExportSaveDialog>(this);
    _logWriter = std::make_shared<LogWriter>();

    if (!_appSettings.EULAAccepted)
        showAgreement();

    _settle = new QTimer(this);
    _settle->setSingleShot(true);
    _settle->setInterval(SETTLE_MS);
    connect(_settle, &QTimer::timeout, this, &QuennickMobile::windowSettled);
    setMinimumSize(SMALLEST_WINDOW.boundedTo(available.size()));
    resize(QSize(qRound(WINDOW_SIZE.width() * _Scaling), qRound(WINDOW_SIZE.height() * _Scaling))
               .boundedTo(available.size()));
}

QuennickMobile::~QuennickMobile()
{
    // The containers first: their panels and links refer to what follows.
    for (const QPointer<StatusPanelContainer> &c : std::exchange(_statusPanels, {}))
        delete c.data();
    _poll.reset();
    if (_root == this)
        _root = nullptr;
}

QuennickMobile::Scale QuennickMobile::ScaleFor(int w)
{
    if (w < 799)
        return {0.6, 1.1, 0.8};
    if (w > 799 && w < 959)
        return {1, 2, 1.2};
    if (w > 959 && w < 1023)
        return {1.2, 2.1, 1.3};
    if (w > 1023 && w < 1279)
        return {1.3, 2.2, 1.4};
    if (w > 1279 && w < 1919)
        return {1.6, 2.6, 2};
    if (w > 1919)
        return {2.4, 3, 2.4};
    return {};
}

QuennickMobile::Scale QuennickMobile::ScaleForWindow(int w)
{
    if (w < 800)
        return {0.6, 1.1, 0.8};
    if (w < 960)
        return {1, 2, 1.2};
    if (w < 1024)
        return {1.2, 2.1, 1.3};
    if (w < 1280)
        return {1.3, 2.2, 1.4};
    if (w < 1920)
        return {1.6, 2.6, 2};
    return {2.4, 3, 2.4};
}

QString QuennickMobile::GetAppVersion()
{
    return QCoreApplication::applicationVersion();
}

void QuennickMobile::takeStorageDirectory()
{
    // One instance per storage directory: a second one would write into the
    // first one's logs and settings. A directory that cannot be made holds
    // nothing to guard; saving there reports its own failure.
    const QString dir = ObjectSerializer::StorageDirectory();
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return;
    _storageLock = std::make_unique<QLockFile>(QDir(dir).filePath(LOCK_FILE_NAME));
    // Held for the whole run: only the lock of an instance that is gone is
    // stale, however old it is.
    _storageLock->setStaleLockTime(0);
    if (_storageLock->tryLock(0)) {
        const QStringList left = _storage->RemoveStaleTemporaryFiles();
        if (!left.isEmpty())
            tell(tr("Files left by an interrupted save could not be removed: %1").arg(left.join(QStringLiteral("; "))));
        return;
    }
    if (_storageLock->error() == QLockFile::LockFailedError) {
        _readOnly = true;
        _storage->SetReadOnly(true);
        tell(SECOND_INSTANCE_MESSAGE.arg(QDir::toNativeSeparators(dir)));
    }
    _storageLock.reset();
}

void QuennickMobile::loadSettings(const QString &runningVersion)
{
    const auto damagedText = [](const SettingsStorage::LoadResult &loaded) {
        const QString where = loaded.keptAs.isEmpty()
            ? tr("It was left where it is and will not be written over.")
            : tr("It was kept as %1.").arg(loaded.keptAs);
        return tr("The settings file could not be read (%1). %2").arg(loaded.error, where);
    };
    const auto problemsText = [this](const SettingsStorage::LoadResult &loaded, bool reset) {
        const QString kept = _readOnly ? tr("The file is left as it is.")
            : loaded.copiedAs.isEmpty()  ? tr("No copy of the file could be kept (%1).").arg(loaded.copyError)
                                         : tr("The file as it was is kept as %1.").arg(loaded.copiedAs);
        // A whole table damaged reads as a few lines and a count.
        constexpr qsizetype SHOWN = 10;
        QString what = loaded.problems.first(qMin(SHOWN, loaded.problems.size())).join(QStringLiteral("; "));
        if (loaded.problems.size() > SHOWN)
            what += tr("; and %1 more").arg(loaded.problems.size() - SHOWN);
        return (reset ? tr("Some settings could not be read and were set to their defaults: %1. %2")
                      : tr("Some settings could not be read and would be set to their defaults: %1. %2"))
            .arg(what, kept);
    };
    // Asked before anything else is up: the answer decides the settings the
    // window starts with.
    const auto askUsePrevious = [&](const SettingsStorage::LoadResult &damage) {
        const bool unreadable = damage.outcome == ObjectSerializer::Outcome::Damaged;
        QMessageBox box(QMessageBox::Question, windowTitle(),
                        (unreadable ? damagedText(damage) : problemsText(damage, false)) + QStringLiteral("\n\n")
                            + (unreadable ? tr("The settings as they were saved the time before are complete. Use "
                                               "them, or start with default settings?")
                                          : tr("The settings as they were saved the time before are complete. Use "
                                               "them, or keep what could be read?")),
                        QMessageBox::NoButton, this);
        box.setTextFormat(Qt::PlainText);
        QPushButton *use = box.addButton(USE_PREVIOUS_BUTTON, QMessageBox::AcceptRole);
        box.addButton(unreadable ? START_DEFAULTS_BUTTON : KEEP_READ_BUTTON, QMessageBox::RejectRole);
        box.setDefaultButton(use);
        box.exec();
        return box.clickedButton() == use;
    };

    const SettingsStorage::LoadResult loaded = _storage->Load(askUsePrevious);
    if (loaded.previousUsed) {
        if (!loaded.restoreError.isEmpty())
            tell(tr("The earlier settings are in use, but they could not be written back as the settings file "
                    "(%1). They reach it with the next Exit App.")
                     .arg(loaded.restoreError));
    } else if (!loaded.previousOffered) {
        // (Declined, the question said it all.)
        if (loaded.outcome == ObjectSerializer::Outcome::Damaged)
            tell(damagedText(loaded) + u' ' + tr("The application starts with default settings."));
        if (!loaded.problems.isEmpty())
            tell(problemsText(loaded, true));
    }
    if (!loaded.warning.isEmpty())
        tell(tr("The settings file could not be rewritten: %1").arg(loaded.warning));
    _appSettings = QuennickSettings::ForStart(loaded.settings, runningVersion, _Scaling);
}

// Start-up, second half: the window is complete.

void QuennickMobile::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!_created) {
        _created = true;
        QMetaObject::invokeMethod(this, &QuennickMobile::creationComplete, Qt::QueuedConnection);
        // Framed now: the window is fitted into the screen once it settles.
        _settle->start();
    }
}

void QuennickMobile::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Each step of a drag starts the wait again.
    if (_created)
        _settle->start();
}

void QuennickMobile::creationComplete()
{
    if (_ended)
        return;
    if (_eulaWindow)
        _eulaWindow->show();

    const QList<VantrelConfiguration> devices = _appSettings.system.values();
    for (const VantrelConfiguration &entry : devices) {
        if (!entry.descriptor)
            continue;
        openContainer(TvdModbusDescriptorIp::Reopened(*entry.descriptor));
    }
    openStaticEntries();
    connect(_sysIfc, &ModbusIfc::deviceDetected, this, &QuennickMobile::handleDeviceDetected);
    connect(_sysIfc, &ModbusIfc::deviceSilent, this, &QuennickMobile::handleDeviceSilent);
    connect(_sysIfc, &ModbusIfc::detectionLimitReached, this, [this](int limit) {
        tell(tr("More than %1 controllers have announced themselves. %1 that answer are listed, the most the "
                "application takes. Another is listed when it announces itself again after one of them was "
                "removed; any can be added as a static address.")
                 .arg(limit));
    });
    autoDetectSetup();
    makeMenu();
    layOutList();

    _nameWindow = new VantrelNameWindow(_views, cnvsApp);
    _nameWindow->setGeometry(0, 0, _views.Scaled(VantrelNameWindow::PLATE.width()),
                             _views.Scaled(VantrelNameWindow::PLATE.height()));
    _nameWindow->color(_appSettings.themeColor);
    _nameWindow->hide();
    VantrelEvent::Listen<VantrelSwitchPanelEvent>(_nameWindow, VantrelSwitchPanelEvent::SWITCH_PANELS, this,
                                                  [this](VantrelSwitchPanelEvent &e) {
                                                      e.accept();
                                                      switchPanels(e.toPanel);
                                                  });

    placeAgreement();
    for (const QString &text : std::exchange(_startMessages, {}))
        showMessage(text);
}

void QuennickMobile::makeMenu()
{
    _menu = new QMenuBar(cnvsApp);
    _menu->setObjectName(MENU_STYLE);
    _menu->setNativeMenuBar(false);
    _menu->setStyleSheet(MENU_SHEET);
    _menuDef = _menu->addMenu(MENU_APPLICATION);
    const QList<QPair<QString, QString>> items{{QStringLiteral("Configuration"), MENU_CONFIGURATION},
                                               {QStringLiteral("About"), MENU_ABOUT},
                                               {QStringLiteral("Exit App"), MENU_EXIT_APP}};
    for (const auto &[label, id] : items) {
        QAction *action = _menuDef->addAction(label);
        action->setObjectName(id);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id = id] { openDialog(id); });
    }
    layOutMenuBar();
    _menu->show();
    _menu->raise();
}

int QuennickMobile::menuBarHeight() const
{
    return _menu ? _menu->height() : qRound(MENU_HEIGHT * _ScalingList);
}

QRect QuennickMobile::overlayPlace(int height, bool low) const
{
    // The edges a row's texts lie between, in the canvas: its top, the menu
    // bar's foot, every row's foot, its bottom.
    const int full = cnvsApp->height();
    QList<int> edges{0};
    const int pitch = qRound(ROW_PITCH * _ScalingList);
    const int offset = _deviceList->verticalScrollBar()->value();
    for (int y = menuBarHeight() - offset; y < full && pitch > 0; y += pitch)
        if (y > 0)
            edges.append(y);
    edges.append(full);
    int top = 0;
    int bottom = full;
    int best = -1;
    for (int t : std::as_const(edges)) {
        const auto b = std::find_if(edges.cbegin(), edges.cend(), [&](int e) { return e - t >= height; });
        if (b == edges.cend())
            break;
        // Centred, or lowest.
        const int miss = low ? full - *b : qAbs((t + *b) / 2 - full / 2);
        if (best < 0 || miss < best || (low && miss == best)) {
            best = miss;
            top = t;
            bottom = *b;
        }
    }
    return QRect(cnvsApp->mapToGlobal(QPoint(0, top)), QSize(cnvsApp->width(), bottom - top));
}

void QuennickMobile::placeAgreement()
{
    if (!_eulaWindow || !_created)
        return;
    // The lower part of the window: the first rows stay in view above it.
    const int height = qMax(_eulaWindow->minimumSizeHint().height(), cnvsApp->height() / 2);
    _eulaWindow->PlaceOver(overlayPlace(qMin(height, cnvsApp->height()), true));
}

void QuennickMobile::layOutMenuBar()
{
    if (!_menu)
        return;
    QFont font = _menu->font();
    font.setPixelSize(qMax(1, qRound(MENU_FONT * _ScalingText)));
    _menu->setFont(font);
    _menuDef->setFont(font);
    // The bar's measure, or as much more as its font needs.
    _menu->setGeometry(0, 0, cnvsApp->width(),
                       qMax(qRound(MENU_HEIGHT * _ScalingList), _menu->sizeHint().height()));
}

// The agreement.

void QuennickMobile::showAgreement()
{
    _eulaWindow = new EULAShower(this);
    _eulaWindow->setWindowModality(Qt::ApplicationModal);
    _eulaWindow->setEULAFile(EULAShower::EULA_FILE);
    connect(_eulaWindow, &EULAShower::eulaAccept, this, &QuennickMobile::handleEulaAccept);
    connect(_eulaWindow, &EULAShower::eulaDecline, this, &QuennickMobile::handleEulaDecline);
    if (_created)
        _eulaWindow->show();
}

void QuennickMobile::handleEulaAccept()
{
    if (!_eulaWindow)
        return;
    EULAShower *dialog = _eulaWindow;
    _eulaWindow = nullptr;
    dialog->disconnect(this);
    dialog->hide();
    dialog->deleteLater();
    // Reaches the file with the next save; the record is not completed now.
    _appSettings.EULAAccepted = true;
}

void QuennickMobile::handleEulaDecline()
{
    if (!_eulaWindow)
        return;
    _eulaWindow->disconnect(this);
    // The record is saved with the agreement not accepted, then the end.
    QMetaObject::invokeMethod(this, &QuennickMobile::shutDown, Qt::QueuedConnection);
}

bool QuennickMobile::agreementShown() const
{
    return _eulaWindow != nullptr;
}

EULAShower *QuennickMobile::eulaWindow() const
{
    return _eulaWindow;
}

OfflineMenuClass *QuennickMobile::activeDialog() const
{
    return _offlineActiveMenu;
}

// Devices.

QList<StatusPanelContainer *> QuennickMobile::containers() const
{
    QList<StatusPanelContainer *> list;
    for (const QPointer<StatusPanelContainer> &c : _statusPanels)
        if (c)
            list.append(c);
    return list;
}

StatusPanelContainer *QuennickMobile::container(const QString &key) const
{
    for (StatusPanelContainer *c : containers())
        if (c->key() == key)
            return c;
    return nullptr;
}

StatusPanel *QuennickMobile::panelOf(const StatusPanelContainer *c)
{
    auto *adapter = c ? qobject_cast<StatusPanelAdapter *>(c->statusPanel()) : nullptr;
    return adapter ? adapter->panel() : nullptr;
}

bool QuennickMobile::disabledByStaticEntry(const QString &key) const
{
    if (!_appSettings.manualIpAddresses)
        return false;
    for (const StaticAddressEntry &e : *_appSettings.manualIpAddresses)
        if (e.enabled == false && e.ipAddress + u':' + e.port == key)
            return true;
    return false;
}

int QuennickMobile::staticEntryOf(const QString &deviceIp) const
{
    if (!_appSettings.manualIpAddresses)
        return -1;
    const QList<StaticAddressEntry> &table = *_appSettings.manualIpAddresses;
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table[i].ipAddress + u':' + table[i].port == deviceIp)
            return int(i);
    return -1;
}

StatusPanelContainer *QuennickMobile::openContainer(const TvdModbusDescriptorIpPtr &descriptor)
{
    if (_ended || !descriptor)
        return nullptr;
    const QString key = StatusPanelContainer::Key(*descriptor);
    if (container(key))
        return nullptr; // the first source keeps the device
    const bool enabled = !disabledByStaticEntry(key);

    auto *panel = new StatusPanel(_views, _rows);
    panel->hide();
    panel->setGeometry(0, 0, _rows->width(), qRound(ROW_PITCH * _ScalingList));
    panel->SetArea(panelArea());
    panel->setColor(_appSettings.themeColor);
    panel->SetCornerCover(_views.Scaled(VantrelNameWindow::PLATE.height()));
    auto *c = StatusPanelContainer::Open(descriptor, new StatusPanelAdapter(panel), enabled, _environment.timings,
                                         this);
    if (!c)
        return nullptr;
    c->logger()->setStorageDirectory(ObjectSerializer::StorageDirectory());
    c->logger()->setExportFileChooser(_exportDialogs);
    c->logger()->setReporter([this](const QString &text) { tell(text); });
    c->logger()->setWriter(_logWriter);
    _statusPanels.append(c);
    listen(c);
    layOutList();
    return c;
}

void QuennickMobile::listen(StatusPanelContainer *c)
{
    using C = StatusPanelContainer;
    _poll->Add(c);
    connect(c, &C::nameFound, this, [this, c](const QString &name) { handleNameFound(c, name); });
    connect(c, &C::nameChanged, this, [this, c](const QString &name) { handleNameChanged(c, name); });
    connect(c, &C::colorChanged, this, &QuennickMobile::handleColorChanged);
    connect(c, &C::removeEvent, this, [this, c] { handleRemove(c); });
    connect(c, &C::closedEvent, this, [this, c] {
        leaveDashboardOf(c, true);
        if (_nameWindow)
            _nameWindow->RemoveVantrel(panelOf(c)->DeviceName());
    });
    connect(c, &C::ioErrorEvent, this, [this, c] {
        leaveDashboardOf(c, false);
        if (_nameWindow)
            _nameWindow->RemoveVantrel(panelOf(c)->DeviceName());
    });

    StatusPanel *panel = panelOf(c);
    VantrelEvent::Listen<StatusPanelSizeEvent>(panel, StatusPanelSizeEvent::SIZE_MAXIMIZE, c,
                                               [this, panel](StatusPanelSizeEvent &e) {
                                                   e.accept();
                                                   showSingle(panel);
                                               });
    VantrelEvent::Listen<StatusPanelSizeEvent>(panel, StatusPanelSizeEvent::SIZE_MINIMIZE, c,
                                               [this](StatusPanelSizeEvent &e) {
                                                   e.accept();
                                                   showList();
                                               });
}

void QuennickMobile::openStaticEntries()
{
    if (!_appSettings.manualIpAddresses)
        return;
    for (StaticAddressEntry &e : *_appSettings.manualIpAddresses)
        if (!e.enabled)
            e.enabled = true;
    const QList<StaticAddressEntry> table = *_appSettings.manualIpAddresses;
    for (const StaticAddressEntry &e : table)
        openContainer(std::make_shared<TvdModbusDescriptorIp>(0, e.ipAddress, QString(), QString(), e.port));
}

void QuennickMobile::autoDetectSetup()
{
    // A port that cannot be bound leaves the application without detection.
    _sysIfc->AutoDetect(_appSettings.autoDetect);
}

void QuennickMobile::handleDeviceDetected(const QString &address, quint16 port)
{
    StatusPanelContainer *c = nullptr;
    if (_appSettings.autoDetect)
        c = openContainer(std::make_shared<TvdModbusDescriptorIp>(0, address, DETECTED_NAME, DETECTED_TYPE,
                                                                  QString::number(port)));
    if (!c) {
        _sysIfc->DeviceLeft(address); // listed already, or not at all: it takes no place
        return;
    }
    _announced.insert(address, c);
    // The first valid reply makes it a controller: it keeps its place.
    connect(c, &StatusPanelContainer::rxEvent, this, [this, address] { _sysIfc->DeviceAnswered(address); },
            Qt::SingleShotConnection);
}

void QuennickMobile::handleDeviceSilent(const QString &address)
{
    StatusPanelContainer *c = _announced.value(address);
    // One the user has made a static entry of meanwhile stays.
    if (!c || staticEntryOf(c->key()) >= 0)
        return;
    const bool shown = showsDashboard(c);
    stopDevice(c);
    panelOf(c)->hide();
    forget(c);
    if (shown) {
        showList();
        _poll->HideWriteProgress();
    }
    layOutList();
}

void QuennickMobile::CloseAll()
{
    for (StatusPanelContainer *c : containers())
        if (c->connected())
            c->port()->Detach();
}

void QuennickMobile::stopDevice(StatusPanelContainer *c)
{
    c->StopReconnecting();
    // Also a port that is still connecting: no further attempt is made.
    c->port()->Detach();
    c->statusPanel()->Activate(false);
    if (_nameWindow)
        _nameWindow->RemoveVantrel(panelOf(c)->DeviceName());
}

void QuennickMobile::forget(StatusPanelContainer *c)
{
    for (auto it = _announced.begin(); it != _announced.end(); ++it)
        if (it.value() == c) {
            _sysIfc->DeviceLeft(it.key());
            _announced.erase(it);
            break;
        }
    _statusPanels.removeAll(c);
    _poll->Remove(c);
    c->disconnect(this);
    if (_spToRemove == c)
        _spToRemove = nullptr;
    // Not at once: this may run inside one of the panel's own handlers.
    c->deleteLater();
}

// Views.

void QuennickMobile::placeDeviceList()
{
    const int pitch = qRound(ROW_PITCH * _ScalingList);
    if (_singleView) {
        // The dashboard fills the window; nothing scrolls.
        _deviceList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _deviceList->setGeometry(cnvsApp->rect());
        _deviceList->verticalScrollBar()->setValue(0);
        _rows->resize(_deviceList->size());
        return;
    }
    // Under the menu bar, the rows one pitch apart.
    const int top = menuBarHeight();
    const QRect list(0, top, cnvsApp->width(), qMax(0, cnvsApp->height() - top));
    const int needed = pitch * int(containers().size());
    const bool scrolls = needed > list.height();
    _deviceList->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    _deviceList->setGeometry(list);
    const int bar = scrolls ? _deviceList->verticalScrollBar()->sizeHint().width() : 0;
    _rows->resize(qMax(0, list.width() - bar), qMax(list.height(), needed));
}

void QuennickMobile::layOutList()
{
    placeDeviceList();
    const double L = _ScalingList;
    int n = 0;
    for (StatusPanelContainer *c : containers()) {
        StatusPanel *panel = panelOf(c);
        panel->SetArea(panelArea());
        panel->miniOffset(0, ROW_PITCH * L * n);
        if (!_singleView) {
            panel->setAspect(S::STATUS_PANEL_ASPECT_MINI);
            panel->show();
        }
        ++n;
    }
    for (QWidget *over : {static_cast<QWidget *>(_menu), static_cast<QWidget *>(_nameWindow),
                          static_cast<QWidget *>(_modbus_write_modal)})
        if (over)
            over->raise();
}

QRect QuennickMobile::panelArea() const
{
    return _rows->rect();
}

bool QuennickMobile::showsDashboard(const StatusPanelContainer *c) const
{
    const StatusPanel *panel = panelOf(c);
    return _singleView && panel && panel->aspect() != S::STATUS_PANEL_ASPECT_MINI;
}

void QuennickMobile::showSingle(StatusPanel *panel)
{
    for (StatusPanelContainer *c : containers())
        panelOf(c)->hide();
    _singleView = true;
    placeDeviceList();
    for (StatusPanelContainer *c : containers())
        panelOf(c)->SetArea(panelArea());
    if (_menu)
        _menu->hide();
    if (_nameWindow) {
        _nameWindow->SetVantrelName(panel->DeviceName());
        _nameWindow->show();
        _nameWindow->raise();
    }
    panel->show();
    panel->raise();
    _singleView = true;
    _modbus_write_modal->raise();
}

void QuennickMobile::showList()
{
    _singleView = false;
    layOutList();
    if (_menu)
        _menu->show();
    if (_nameWindow)
        _nameWindow->hide();
}

void QuennickMobile::switchPanels(const QString &toPanel)
{
    StatusPanel *shown = nullptr;
    for (StatusPanelContainer *c : containers()) {
        StatusPanel *panel = panelOf(c);
        // Two devices of the same name would cover each other: the first is shown.
        if (!shown && panel->DeviceName() == toPanel) {
            shown = panel;
            continue;
        }
        panel->hide();
        panel->setAspect(S::STATUS_PANEL_ASPECT_MINI);
    }
    if (!shown)
        return;
    shown->setAspect(_aspect);
    shown->show();
    shown->raise();
    if (_nameWindow) {
        _nameWindow->SetVantrelName(toPanel);
        _nameWindow->raise();
    }
    _singleView = true;
}

void QuennickMobile::leaveDashboardOf(StatusPanelContainer *c, bool tellUser)
{
    if (!showsDashboard(c))
        return;
    if (tellUser)
        showMessage(CONNECTION_WAS_CLOSED);
    _poll->HideWriteProgress();
    showList();
}

void QuennickMobile::windowSettled()
{
    if (_ended)
        return;
    fitIntoScreen();
    const Scale scale = _environment.screenWidth > 0 ? _views.scale : ScaleForWindow(frameGeometry().width());
    const bool rescaled = !(scale == _views.scale);
    if (!rescaled && size() == _laidOutSize) {
        emit laidOut();
        return;
    }
    _laidOutSize = size();
    if (_environment.screenWidth <= 0)
        _views.screenWidth = frameGeometry().width();
    if (rescaled)
        applyScale(scale);
    layOutMenuBar();
    layOutList();
    placeAgreement();
    ++_settledLayouts;
    emit laidOut();
}

void QuennickMobile::fitIntoScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect available = s->availableGeometry();
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QSize room = available.size().shrunkBy(frame);
    setMinimumSize(SMALLEST_WINDOW.boundedTo(room));
    // The window manager keeps these inside the screen itself.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize fitted = size().boundedTo(room);
    if (fitted != size())
        resize(fitted);
    // The frame, title bar included, inside the available area as the window
    // opens; where the user puts it later is the user's.
    if (std::exchange(_placedOnScreen, true))
        return;
    const QSize whole = fitted.grownBy(frame);
    const QPoint at(qBound(available.left(), outer.left(), available.right() + 1 - whole.width()),
                    qBound(available.top(), outer.top(), available.bottom() + 1 - whole.height()));
    if (at != outer.topLeft())
        move(at);
}

void QuennickMobile::applyScale(const Scale &scale)
{
    _Scaling = scale.scaling;
    _ScalingList = scale.list;
    _ScalingText = scale.text;
    _views.scale = scale;
    // Every widget without a font of its own follows.
    QApplication::setFont(AppFonts::Default(scale.text));
    ViewRescale::FollowApplicationFont(this);
    if (_nameWindow) {
        _nameWindow->Rescale(_views);
        _nameWindow->setGeometry(0, 0, _views.Scaled(VantrelNameWindow::PLATE.width()),
                                 _views.Scaled(VantrelNameWindow::PLATE.height()));
    }
    for (StatusPanelContainer *c : containers()) {
        StatusPanel *panel = panelOf(c);
        panel->SetCornerCover(_views.Scaled(VantrelNameWindow::PLATE.height()));
        panel->Rescale(_views);
    }
}

// The menu and its dialogs.

QUrl QuennickMobile::MakerSite() const
{
    return _environment.makerSite.isEmpty() ? QUrl(OfflineAbout::DEFAULT_MAKER_SITE) : _environment.makerSite;
}

void QuennickMobile::openDialog(const QString &id)
{
    if (_ended)
        return;
    OfflineMenuClass *dialog = nullptr;
    if (id == MENU_CONFIGURATION) {
        auto *config = new OfflineConfig(_views, this);
        VantrelEvent::Listen<ReconnectEvent>(config, ReconnectEvent::RECONNECT, this, [this](ReconnectEvent &e) {
            e.accept();
            handleReconnect();
        });
        VantrelEvent::Listen<DisconnectEvent>(config, DisconnectEvent::DISCONNECT, this, [this](DisconnectEvent &e) {
            e.accept();
            handleDisconnect(e.ipAddr(), e.port());
        });
        for (const QString &type : {VantrelEnableEvent::ENABLE, VantrelEnableEvent::DISABLE})
            VantrelEvent::Listen<VantrelEnableEvent>(config, type, this, [this](VantrelEnableEvent &e) {
                e.accept();
                handleEnable(e.type(), e.ip);
            });
        dialog = config;
    } else if (id == MENU_ABOUT) {
        auto *about = new OfflineAbout(_views, this);
        // Declining the agreement there ends the application without saving.
        about->setExitFunction([this](int exitCode) { endApplication(exitCode); });
        dialog = about;
    } else if (id == MENU_EXIT_APP) {
        dialog = new OfflineExitApp(_Closing, _views, this);
        _poll->SetClosing(_Closing);
    } else {
        return;
    }
    _offlineActiveMenu = dialog;
    dialog->PopUp([this](int height) { return overlayPlace(qMin(height, cnvsApp->height())); });
}

// The user's requests.

void QuennickMobile::handleRemove(StatusPanelContainer *c)
{
    if (staticEntryOf(panelOf(c)->DeviceIp()) < 0) {
        removeDevice(c);
        return;
    }
    _spToRemove = c;
    OfflineConfig::AskDeleteStaticEntry(this, [this](bool yes) {
        const QPointer<StatusPanelContainer> kept = std::exchange(_spToRemove, nullptr);
        if (yes && kept && _statusPanels.contains(kept))
            removeDevice(kept);
    });
}

void QuennickMobile::removeDevice(StatusPanelContainer *c)
{
    StatusPanel *panel = panelOf(c);
    const bool shown = showsDashboard(c);
    const quint32 id = panel->DeviceID();
    const QString deviceIp = panel->DeviceIp();

    stopDevice(c);
    panel->hide();
    forget(c);
    if (shown) {
        showList();
        _poll->HideWriteProgress();
    }
    _appSettings.system.remove(id);
    if (const int entry = staticEntryOf(deviceIp); entry >= 0)
        _appSettings.manualIpAddresses->removeAt(entry);
    layOutList();
}

void QuennickMobile::handleEnable(const QString &type, const QString &ip)
{
    const bool enable = type == VantrelEnableEvent::ENABLE;
    showMessage((enable ? ENABLED_MESSAGE : DISABLED_MESSAGE).arg(ip));
    StatusPanelContainer *c = container(ip);
    if (!c)
        return;
    if (enable) {
        // The connect that follows starts a new first sweep.
        c->statusPanel()->SetState(S::STATE_CONNECTING);
        c->port()->Attach();
        return;
    }
    c->statusPanel()->SetState(S::STATE_DISABLED);
    stopDevice(c);
    c->setConnected(false);
    // Nothing waits for a device that is not reached.
    _poll->AbandonTransactions(c, tr("%1 was disabled.").arg(ip));
}

void QuennickMobile::handleReconnect()
{
    autoDetectSetup();
    // Entries already listed are skipped: only new ones are opened.
    openStaticEntries();
}

void QuennickMobile::handleDisconnect(const QString &ipAddr, const QString &port)
{
    StatusPanelContainer *found = nullptr;
    for (StatusPanelContainer *c : containers()) {
        const TvdModbusDescriptorIpPtr d = descriptorIp(c->transport());
        if (d && d->ipAddress == ipAddr && d->port() == port) {
            found = c;
            break;
        }
    }
    if (!found)
        return;
    const bool shown = showsDashboard(found);
    stopDevice(found);
    found->setConnected(false);
    panelOf(found)->hide();
    forget(found);
    if (shown) {
        showMessage(CONNECTION_WAS_CLOSED);
        showList();
        _poll->HideWriteProgress();
    }
    layOutList();
}

void QuennickMobile::handleNameChanged(StatusPanelContainer *c, const QString &newName)
{
    StatusPanel *panel = panelOf(c);
    if (_nameWindow)
        _nameWindow->RemoveVantrel(panel->DeviceName());
    panel->SetDeviceName(newName);
    if (_nameWindow) {
        _nameWindow->SetVantrelName(newName);
        _nameWindow->AddVantrel(newName);
    }
}

void QuennickMobile::handleNameFound(StatusPanelContainer *c, const QString &newName)
{
    panelOf(c)->SetDeviceName(newName);
    if (_nameWindow)
        _nameWindow->AddVantrel(newName);
}

void QuennickMobile::handleColorChanged(quint32 color)
{
    QApplication::setPalette(AppStyle::Palette(QColor::fromRgb(color & 0xFFFFFF)));
    if (_nameWindow)
        _nameWindow->color(color);
    for (StatusPanelContainer *c : containers())
        panelOf(c)->setColor(color);
}

// Shut-down.

void QuennickMobile::endLogging()
{
    // Every open segment, also of a device whose logging was switched off
    // and not yet ended: its samples would be lost.
    for (StatusPanelContainer *c : containers())
        if (c->logger()->logging())
            c->logger()->EndLogging();
    // In the files before the application goes, and what went wrong told.
    _logWriter->Flush();
}

void QuennickMobile::shutDown()
{
    if (_ended || _shuttingDown)
        return;
    _shuttingDown = true;
    _poll->pollTimer().stop();

    QMap<quint32, VantrelConfiguration> kept;
    for (StatusPanelContainer *c : containers()) {
        const quint32 id = c->statusPanel()->DeviceID();
        if (const auto entry = _appSettings.system.constFind(id); entry != _appSettings.system.constEnd())
            kept.insert(id, *entry);
        c->StopReconnecting();
        c->port()->Detach();
    }
    endLogging();
    _appSettings.appScale = _Scaling;
    _appSettings.system = kept;
    _sysIfc->AutoDetect(false);

    // A second instance saves nothing: the first one keeps the settings.
    if (!_readOnly) {
        const SettingsStorage::SaveResult saved = _storage->Save(_appSettings);
        if (!saved)
            _shutDownNotes.prepend(tr("The settings could not be saved: %1").arg(saved.error));
        else if (!saved.warning.isEmpty())
            _shutDownNotes.prepend(tr("The settings were saved, but %1").arg(saved.warning));
    }
    if (_shutDownNotes.isEmpty()) {
        endApplication(0);
        return;
    }
    // What went wrong is read before the application goes.
    QMessageBox *box = showMessage(_shutDownNotes.join(u'\n'));
    connect(box, &QDialog::finished, this, [this] { endApplication(0); });
}

void QuennickMobile::endApplication(int exitCode)
{
    if (_ended)
        return;
    _ended = true;
    _poll->pollTimer().stop();
    _poll->logTimer().stop();
    _poll->HideWriteProgress();
    for (StatusPanelContainer *c : containers()) {
        c->StopReconnecting();
        c->port()->Detach();
        c->statusPanel()->Activate(false);
    }
    _sysIfc->AutoDetect(false);
    if (_eulaWindow)
        _eulaWindow->hide();
    hide();
    emit ended(exitCode);
}

void QuennickMobile::closeEvent(QCloseEvent *event)
{
    // Closed by the window's own means: nothing is saved. The logs keep what
    // was recorded up to now.
    if (!_ended) {
        endLogging();
        endApplication(0);
    }
    event->accept();
}

void QuennickMobile::tell(const QString &text)
{
    if (_shuttingDown)
        _shutDownNotes.append(text);
    else if (!_created)
        _startMessages.append(text);
    else
        showMessage(text);
}

QMessageBox *QuennickMobile::showMessage(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}
