#pragma once

#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

#include "controls/StatusPanelStates.h"
#include "controls/menus/Transaction.h"

#include "controls/DashboardRanges.h"
#include "controls/DashboardReadings.h"
#include "controls/RegisterNumbers.h"
#include "controls/ViewContext.h"

class DashboardGauges;
class DeleteButton;
class QLabel;
class QPushButton;
class QTimer;
class monitor;

// One controller's view: its row in the device list and its dashboard. It
// never talks to the controller: once monitoring it asks the root for its
// values with a read transaction every read period, and every answer the
// root has for a view of this device comes back through DataResponse.
//
// The panel is given the area it may take (SetArea); as a row it covers only
// its row's part of it, at the row offsets, and as a dashboard all of it. A
// list of many devices costs little: the rows share one read timer per
// period and one throb timer, draw their band and icon themselves from
// shared pictures, and change a text only when it changed. The dashboard's
// face, menus and simulator are made when the dashboard is first shown, the
// tile's parts when the tile is.
class StatusPanel : public QWidget, public StatusPanelStates
{
    Q_OBJECT
public:
    static constexpr uint STATE_INITIALIZE = 0;
    static constexpr uint STATE_RUN = 1;
    static constexpr int THROB_MS = 40;
    static constexpr double ROW_HEIGHT = 30; // list-scale units
    static constexpr int COUNTDOWN_MS = 1000;

    static inline const QList<uint> INITIAL_REQUEST{
        4101, 4130, 4131, 16387, RegisterNumbers::UNIT_NAME, RegisterNumbers::BATTERY_NOMINAL_VOLTS};
    static inline const QList<uint> RUN_REQUEST{4115, 4116, 4117, 4118, 4119, 4130, 4131, RegisterNumbers::UNIT_NAME,
                                                4120, RegisterNumbers::IP_ADDRESS, RegisterNumbers::MODBUS_TCP_PORT};
    static inline const QString DELETE_TOOLTIP =
        QStringLiteral("Stop attempting to monitor this device and remove it from the list.");

    explicit StatusPanel(QWidget *parent = nullptr);
    // The scale factors and the settings come from the context.
    explicit StatusPanel(const ViewContext &context, QWidget *parent = nullptr);
    ~StatusPanel() override;

    const ViewContext &Context() const { return _context; }
    // New factors (the window's size settled on another band): the row, the
    // tile and the dashboard are laid out again with them; what the
    // dashboard's menu shows stays.
    void Rescale(const ViewContext &context);

    QString ipAddress() const { return _ipAddressPort; }
    void setIpAddress(const QString &key) { _ipAddressPort = key; }
    quint32 DeviceID() const { return _deviceId; }
    void SetDeviceID(quint32 id);
    QString DeviceName() const { return _deviceName; }
    void SetDeviceName(const QString &name);
    QString DeviceIp() const { return _ipAddress; }
    void SetDeviceIp(const QString &address);

    // A connection state with its text; for STATE_WAITING_FOR_VANTREL the
    // value is a countdown delay in milliseconds instead.
    void SetState(const QString &state, const QVariant &value = {});
    void Reset();
    void Activate(bool enable = true, uint interval = 1000);
    // The device's cache took new words from register `first` to `last`.
    // Once told this, the panel reads on a tick only when words that its
    // read decodes changed since its last answer (or its aspect or phase
    // changed): a row whose values stay the same costs nothing.
    void ValuesChanged(uint first, uint last);
    void DataResponse(const TransactionPtr &transaction);
    void SetDataValues(const QVariantList &values);
    void SetIconStatus(const QString &status);

    QString aspect() const { return _aspect; }
    void setAspect(const QString &aspect);
    void miniOffset(double x, double y);
    // The area in the parent's coordinates that the dashboard fills and the
    // row offsets count from. Until it is given, the panel's geometry when
    // its aspect first changes is taken.
    void SetArea(const QRect &area);
    QRect Area() const { return _area; }
    // How far down the window's top-left corner is covered (by the name
    // plate) over the dashboard: the dashboard keeps its titles below it.
    void SetCornerCover(int height) { _cornerCover = height; }
    quint32 color() const { return _color; }
    void setColor(quint32 rgb);

    // The dashboard's ranges (kilowatts, kWh; they only grow while the panel
    // lives) and an optional fixed battery volts range.
    uint PowerMeterMax() const;
    void SetPowerMeterMax(uint kW);
    uint EnergyMeterMax() const;
    void SetEnergyMeterMax(uint kWh);
    void SetBatteryMeter(double low, double high);

    monitor *Monitor() const { return _monitor; }
    // The dashboard's face and Minimize button; null until it is first shown.
    DashboardGauges *Gauges() const { return _gauges; }

    // What the row shows, for the root and for tests.
    QString IconStatus() const { return _iconStatus; }
    QString MiniState() const { return _miniState; }
    uint CommState() const { return _comm_state; }
    quint32 SvnAppRevision() const { return _svnAppRevision; }
    QString RowLabelHtml() const { return _rowLabelHtml; }
    QString StateText() const { return _stateText; }
    QString Info1Html() const { return _info1Html; }
    QString Info2Html() const { return _info2Html; }
    QLabel *RowLabel() const { return _rowLabel; }
    // Where the row icon is drawn, in the panel's coordinates.
    QRect RowIconRect() const { return _iconRect; }
    QLabel *Info1() const { return _info1; }
    QLabel *Info2() const { return _info2; }
    QPushButton *ViewButton() const { return _viewButton; }
    DeleteButton *RemoveButton() const { return _deleteButton; }
    QPushButton *MinimizeButton() const { return _minimize; }
    // The period of the panel's own reads; 0 while they are stopped.
    int ReadInterval() const;
    // Whether the next tick of the read period makes a read.
    bool WantsRead() const;
    // One read now, as the read timer gives it.
    void ReadNow() { handleReadTimer(); }
    qreal IconOpacity() const { return _iconOpacity; }
    bool Throbbing() const { return _throbbing; }
    QString CountdownText() const { return _countdownText; }
    // The row's rectangle in the parent's coordinates.
    QRect RowRect() const;

signals:
    // The countdown of the waiting state ran out.
    void CountdownComplete();
    // After every SetState: the state and the text it was given (empty for
    // the state's own).
    void stateChanged(const QString &state, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void handleReadTimer();
    // Asks for a read on the next tick.
    void markStale();
    // Joins the read period's ticker while a read is wanted, leaves it after.
    void followTicker();
    void applyGeometry();
    void ensureFace();
    void ensureTile();
    DashboardRanges &ranges();
    const DashboardRanges &ranges() const;
    void requestLayout();
    void layoutPass();
    void layOutRow();
    void layOutTile();
    void layOutDashboard();
    // The face, the monitor view and the Minimize button where fitFace put them.
    void placeDashboard();
    // The dashboard's scale and place in the area: the layout scale, or less
    // where the area is too small, and room at the top for the name plate.
    // Chosen when it is first laid out and again when the area or the
    // factors change.
    void fitFace();
    bool faceFits() const;
    void applyFonts();
    void showAspectChildren();
    void setInfo1(const QString &html);
    void setInfo2(const QString &html);
    void setStateText(const QString &html);
    void setTileUpper(const QString &plain);
    void setCountdownText(const QString &text);
    void startThrob();
    void stopThrob();
    void throbTick();
    void startCountdown(int seconds);
    void countdownTick();
    int listScaled(double v) const;
    double leastTextPixels() const;

    // Sets and clears the monitor's alerts from the two info flags words and
    // shows the result on the row icon.
    void applyAlerts(const QVariant &infoFlags1, const QVariant &infoFlags2);
    // The gauges' ranges from the model (register 4101) and the nominal
    // battery voltage; they reach the gauges at the next dashboard layout.
    void computeRanges(const QVariant &unitId, const QVariant &nominalVolts);

    // The root's scale factors, as handed to this panel.
    ViewContext _context;
    double _Scaling;
    double _ScalingList;
    double _ScalingText;

    quint32 _deviceId = 0;
    QString _deviceName;
    QString _ipAddressPort;
    QString _ipAddress;
    quint32 _color;
    QString _aspect = STATUS_PANEL_ASPECT_NONE;
    QString _miniState = STATE_WAITING_FOR_VANTREL;
    uint _comm_state = STATE_INITIALIZE;
    quint32 _svnAppRevision = 0;
    double _miniX = 0;
    double _miniY = 0;
    QString _iconStatus;
    QString _rowLabelHtml;
    QString _stateText;
    QString _info1Html;
    QString _info2Html;
    bool _aspectChanged = false;
    bool _offsetChanged = false;
    bool _layoutPending = false;
    bool _throbDown = true;
    int _countdown = 0;
    QString _countdownText;
    QString _tileUpperText;
    QRect _area;
    bool _areaSet = false;
    bool _applyingGeometry = false;
    uint _readInterval = 0; // 0: not reading
    bool _onReadTicker = false;
    // Until the cache tells of its changes the panel reads on every tick.
    bool _changesTold = false;
    bool _stale = true;
    bool _answered = false;
    bool _throbbing = false;
    bool _faceFitted = false;
    // What the face was fitted for: the area's size, the layout scale and
    // the corner cover.
    QSize _fittedRoom;
    double _fittedScaling = 0;
    int _fittedCover = 0;
    int _cornerCover = 0;
    QPoint _faceAt;
    // What a face made anew at another scale shows until the next response.
    std::optional<DashboardReadings> _carried;
    qreal _iconOpacity = 1;
    QPixmap _icon;
    QRect _iconRect;
    // The ranges until the dashboard's face takes them over.
    DashboardRanges _ranges;

    QTimer *_countdownTimer = nullptr;

    QLabel *_rowLabel = nullptr;
    QLabel *_info1 = nullptr;
    QLabel *_info2 = nullptr;
    QPushButton *_viewButton = nullptr;
    DeleteButton *_deleteButton = nullptr;
    QLabel *_tilePicture = nullptr;
    QLabel *_countdownFigure = nullptr;
    QLabel *_tileUpper = nullptr;
    QLabel *_tileLower = nullptr;
    // The dashboard's gauges, faceplate and lamps, under the Minimize button
    // and the monitor view.
    DashboardGauges *_gauges = nullptr;
    QPushButton *_minimize = nullptr;
    monitor *_monitor = nullptr;
};
