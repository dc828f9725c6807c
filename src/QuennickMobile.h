#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

#include "QuennickSettings.h"
#include "controls/StatusPanelContainer.h"
#include "controls/ViewContext.h"
#include "modbus/ModbusIfc.h"

class EULAShower;
class ExportSaveDialog;
class LogWriter;
class OfflineMenuClass;
class PollLoop;
class QMenu;
class QMenuBar;
class QLockFile;
class QMessageBox;
class QScrollArea;
class QTimer;
class SecretStore;
class SettingsStorage;
class StatusPanel;
class VantrelNameWindow;
class WriteProgressBox;

// The application object and its one window. It chooses the scale factors
// from the room the window has (at start, and again once a resize has
// settled, laying every view out anew), reads the settings, holds the user at the end-user agreement
// (while the devices are already polled behind it) and opens a device
// container for every saved device, every static entry and every announcing
// controller. It shows the devices as a list of status rows or one device's
// dashboard with the name switcher, runs the "Application" menu, carries out
// removals, enabling and disabling, and saves the settings on Exit App.
// Closing the window by its own means ends the application without saving.
//
// Views are handed the live settings and the scale factors in a ViewContext
// when they are made.
class QuennickMobile : public QMainWindow
{
    Q_OBJECT
public:
    using Scale = ViewScale;

    // What the application takes from its surroundings; tests replace it.
    struct Environment
    {
        QString storageDirectory;                  // empty: the platform's application data location
        quint16 detectPort = ModbusIfc::DETECT_PORT; // where announcements are heard; 0: any free port
        PollTimings timings;
        SecretStore *secrets = nullptr; // not owned; null: the desktop's secret store
        // A main screen this wide: the factors are chosen from it once, as
        // the window's size would on a screen of that width that it fills.
        // 0: the factors follow the space the window has.
        int screenWidth = 0;
        QUrl makerSite; // opened from the About dialog's logo; empty: an example address
        ModbusIfc::Clock detectClock; // measures announced devices' silence; empty: the monotonic clock
    };

    static inline const QString MENU_STYLE = QStringLiteral("menuStyle");
    static inline const QString MENU_APPLICATION = QStringLiteral("Application");
    static inline const QString MENU_CONFIGURATION = QStringLiteral("configuration");
    static inline const QString MENU_ABOUT = QStringLiteral("about");
    static inline const QString MENU_EXIT_APP = QStringLiteral("exitapp");
    static inline const QString CONNECTION_WAS_CLOSED = QStringLiteral("Connection was closed");
    static inline const QString DETECTED_NAME = QStringLiteral("UNKNOWN");
    static inline const QString DETECTED_TYPE = QStringLiteral("Unknown");
    // What the user reads when a static entry is enabled or disabled; %1 is
    // the entry's address ":" port.
    static inline const QString ENABLED_MESSAGE = QStringLiteral("%1 is enabled: the application connects to it again.");
    static inline const QString DISABLED_MESSAGE =
        QStringLiteral("%1 is disabled: nothing is sent to it until it is enabled again.");
    // One instance per storage directory: the lock file there, and what a
    // second instance tells (%1 is the directory).
    static inline const QString LOCK_FILE_NAME = QStringLiteral("instance.lock");
    static inline const QString SECOND_INSTANCE_MESSAGE = QStringLiteral(
        "The application is already running with the settings and logs in %1. This window shows your "
        "controllers, but it records no logs and saves no settings: changes made here are lost when it "
        "closes. To keep them, close this window and use the one already open.");
    // The question when the settings file is damaged and the settings saved
    // the time before it are complete.
    static inline const QString USE_PREVIOUS_BUTTON = QStringLiteral("Use the Earlier Settings");
    static inline const QString KEEP_READ_BUTTON = QStringLiteral("Keep What Could Be Read");
    static inline const QString START_DEFAULTS_BUTTON = QStringLiteral("Start With Default Settings");

    QuennickMobile();
    explicit QuennickMobile(const Environment &environment, QWidget *parent = nullptr);
    ~QuennickMobile() override;

    // The running application object; null when there is none.
    static QuennickMobile *Root() { return _root; }

    // The factors for a main screen `width` pixels wide; the widths between
    // the bands (799, 959, 1023, 1279, 1919) keep the initial ones.
    static Scale ScaleFor(int width);
    // The factors for a window `width` pixels wide, its frame included, as
    // for a screen of that width; a width between two bands takes the lower
    // band's, so that one pixel more never makes the views smaller.
    static Scale ScaleForWindow(int width);
    // How long the window's size has to stay the same before the views are
    // laid out for it: a drag is laid out once, when it ends.
    static constexpr int SETTLE_MS = 200;
    // The smallest window, frame excluded, where the screen leaves room.
    static constexpr QSize SMALLEST_WINDOW{800, 600};

    // Scale factors chosen from the space the window has, at start and
    // whenever its size settles: layout (positions and sizes), list (row
    // heights and offsets) and text (font sizes). The dashboard scale is
    // never changed. Views copy them when they are made and are handed the
    // new ones when they change.
    static inline double _Scaling = 1;
    static inline double _ScalingList = 2;
    static inline double _ScalingText = 1;
    static inline double _Scaling3 = 1;
    // Set by the Exit App dialog; the next poll tick saves and ends.
    static inline bool _Closing = false;

    // The live settings record, one for the application; views read and
    // write its fields directly.
    static QuennickSettings &AppSettings();
    QuennickSettings &_appSettings = AppSettings();

    static QString GetAppVersion();
    // Listens for announcements or stops, as the settings' autoDetect says.
    void autoDetectSetup();
    // Detaches the port of every connected device.
    void CloseAll();

    // The containers in list order, and one by its key (address ":" port).
    QList<StatusPanelContainer *> containers() const;
    StatusPanelContainer *container(const QString &key) const;
    static StatusPanel *panelOf(const StatusPanelContainer *container);

    // Another instance holds the storage directory: this one logs and saves nothing.
    bool readOnly() const { return _readOnly; }
    bool singleView() const { return _singleView; }
    bool agreementShown() const;
    EULAShower *eulaWindow() const;
    VantrelNameWindow *nameWindow() const { return _nameWindow; }
    QMenuBar *appMenuBar() const { return _menu; }
    QMenu *applicationMenu() const { return _menuDef; }
    // The application dialog last opened from the menu, while it is open.
    OfflineMenuClass *activeDialog() const;
    WriteProgressBox *writeProgressBox() const { return _modbus_write_modal; }
    ModbusIfc *listener() const { return _sysIfc; }
    PollLoop *pollLoop() const { return _poll.get(); }
    LogWriter *logWriter() const { return _logWriter.get(); }
    // The maker's web site of the build (an example address when none is set).
    QUrl MakerSite() const;
    // What every view of this window is made with.
    const ViewContext &Views() const { return _views; }
    QWidget *canvas() const { return cnvsApp; }
    // The scrolling list that holds the status panels (and, in the single
    // view, the one dashboard shown).
    QScrollArea *deviceList() const { return _deviceList; }
    // How many times the views were laid out for a settled window size.
    int SettledLayouts() const { return _settledLayouts; }

    // Opens the dialog of a menu item id ("configuration", "about", "exitapp").
    void openDialog(const QString &id);

signals:
    // The application is over: main leaves its event loop with this code.
    void ended(int exitCode);
    // The window's size settled and every view is laid out for it (anew,
    // when the size or the factors changed).
    void laidOut();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Start-up.
    void takeStorageDirectory();
    void loadSettings(const QString &runningVersion);
    void creationComplete();
    void showAgreement();
    void handleEulaAccept();
    void handleEulaDecline();
    void makeMenu();

    // Devices.
    StatusPanelContainer *openContainer(const TvdModbusDescriptorIpPtr &descriptor);
    void openStaticEntries();
    bool disabledByStaticEntry(const QString &key) const;
    void handleDeviceDetected(const QString &address, quint16 port);
    void handleDeviceSilent(const QString &address);
    void listen(StatusPanelContainer *c);
    void layOutList();
    void forget(StatusPanelContainer *c);
    void stopDevice(StatusPanelContainer *c);
    int staticEntryOf(const QString &deviceIp) const;

    // Views.
    // The window's size stayed the same for SETTLE_MS: it is kept inside the
    // screen, the factors are chosen for it and the views laid out once.
    void windowSettled();
    void fitIntoScreen();
    void applyScale(const Scale &scale);
    void layOutMenuBar();
    int menuBarHeight() const;
    // Where an overlay `height` pixels tall lies over the window (global
    // coordinates): across the whole window, its edges on the edges of the
    // list's rows, so every row it leaves in view is whole. Centred, or as
    // low as it goes.
    QRect overlayPlace(int height, bool low = false) const;
    void placeAgreement();
    QRect panelArea() const;
    void placeDeviceList();
    bool showsDashboard(const StatusPanelContainer *c) const;
    void showSingle(StatusPanel *panel);
    void showList();
    void switchPanels(const QString &toPanel);
    void leaveDashboardOf(StatusPanelContainer *c, bool tellUser);

    // The user's requests.
    void handleRemove(StatusPanelContainer *c);
    void removeDevice(StatusPanelContainer *c);
    void handleEnable(const QString &type, const QString &ip);
    void handleReconnect();
    void handleDisconnect(const QString &ipAddr, const QString &port);
    void handleNameChanged(StatusPanelContainer *c, const QString &newName);
    void handleNameFound(StatusPanelContainer *c, const QString &newName);
    void handleColorChanged(quint32 color);

    // Shut-down.
    void shutDown();
    void endLogging();
    void endApplication(int exitCode);

    // Tells the user: at once, or once the window is complete, or before the
    // application goes.
    void tell(const QString &text);
    // A modal message box that does not hold up the event loop.
    QMessageBox *showMessage(const QString &text);

    static inline QuennickMobile *_root = nullptr;

    Environment _environment;
    ViewContext _views;
    std::unique_ptr<SecretStore> _ownSecrets;
    SettingsStorage *_storage = nullptr;
    std::unique_ptr<QLockFile> _storageLock;
    bool _readOnly = false;
    std::unique_ptr<PollLoop> _poll;
    QList<QPointer<StatusPanelContainer>> _statusPanels;
    QWidget *cnvsApp = nullptr;
    QScrollArea *_deviceList = nullptr;
    QWidget *_rows = nullptr;
    QMenuBar *_menu = nullptr;
    QMenu *_menuDef = nullptr;
    VantrelNameWindow *_nameWindow = nullptr;
    bool _singleView = false;
    QString _aspect;
    ModbusIfc *_sysIfc = nullptr;
    // The containers opened for announcements, by the announcing address.
    QHash<QString, QPointer<StatusPanelContainer>> _announced;
    QPointer<EULAShower> _eulaWindow;
    QPointer<OfflineMenuClass> _offlineActiveMenu;
    QPointer<StatusPanelContainer> _spToRemove;
    WriteProgressBox *_modbus_write_modal = nullptr;
    // The save dialog and outcome message of every device's log export.
    std::shared_ptr<ExportSaveDialog> _exportDialogs;
    // Writes every device's log segments off the window's thread.
    std::shared_ptr<LogWriter> _logWriter;
    QStringList _startMessages;
    QStringList _shutDownNotes;
    QTimer *_settle = nullptr;
    // The client size and factors the views were last laid out for.
    QSize _laidOutSize;
    int _settledLayouts = 0;
    bool _placedOnScreen = false;
    bool _created = false;
    bool _shuttingDown = false;
    bool _ended = false;
};
