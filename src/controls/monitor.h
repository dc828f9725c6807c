#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

#include "controls/ViewContext.h"
#include "controls/menus/MonitorMenuClass.h"
#include "controls/menus/SubMenuList.h"
#include "modules/VantrelError.h"

class QPropertyAnimation;
class QPushButton;
class QLabel;

// The menu host of a device's dashboard: the Status, Data and Config
// buttons, the page bar of the menu shown, the grow pane, the two alert
// boxes, the monitor colour and the tab that shows the panel simulator.
// It owns the device's alert set.
//
// The widget covers its status panel so the simulator and the grow pane can
// reach over the whole dashboard; the view rectangle (SetViewGeometry) is
// where the menus sit, and a mask keeps clicks elsewhere for the panel.
//
// Its children (buttons, boxes, the simulator) are made when its view
// rectangle is first given, that is when the dashboard is first shown; the
// alert set and the colour are kept from construction on.
class monitor : public QWidget
{
    Q_OBJECT
public:
    using MenuFactory = std::function<MonitorMenuClass *(const ViewContext &)>;

    static inline const QString ASPECT_MEDIUM = QStringLiteral("medium");
    static inline const QString TOP_MENUS = QStringLiteral(
        "<menus>"
        "<menu title='Status' help='' provider='controls.menus.StatusMenu'/>"
        "<menu title='Data' help='' provider='controls.menus.DataMenu'/>"
        "<menu title='Config' help='' provider='controls.menus.ConfigMenuLocal'/>"
        "</menus>");
    static constexpr int SLIDE_MS = 400;

    explicit monitor(QWidget *parent = nullptr);
    explicit monitor(const ViewContext &context, QWidget *parent = nullptr);
    ~monitor() override;

    // Menu classes by their full names; a provider with no class makes no menu.
    static void RegisterMenu(const QString &provider, MenuFactory factory);
    static MonitorMenuClass *CreateMenu(const QString &provider, const ViewContext &context = ViewContext());

    // The rectangle, in this widget's coordinates, that the menus take. The
    // first call builds the children.
    void SetViewGeometry(const QRect &view);
    // The factors, and the dashboard's own layout scale when it is smaller
    // than the context's (a window too small for it): the menus' texts
    // shrink with it. Once the children are built, the alert icons and the
    // menu shown are laid out again; the next SetViewGeometry places the rest.
    void Rescale(const ViewContext &context, double scaling);
    double Scaling() const { return _Scaling; }
    bool ChildrenBuilt() const { return _built; }
    QRect ViewGeometry() const { return _view; }

    // How far down the window's top-left corner is covered (by the name
    // plate): the panel simulator begins below it.
    void SetCornerCover(int height);

    // Presses the first top button: a new Status menu on page 1.
    void activate();
    // The dashboard was closed: the menu shown is released as a replaced one
    // is (the next activate() makes a new one), unless it is the Config menu
    // or a pop-up of it is open.
    void ReleaseMenu();

    VantrelError &alerts() { return _alerts; }
    const VantrelError &alerts() const { return _alerts; }
    void SetAlert(quint32 id);
    void ClearAlert(quint32 id);

    // Applies the colour rule to the given theme colour.
    void setColor(quint32 rgb);
    quint32 color() const { return _color; }
    quint32 textColor() const { return _textColor; }

    MonitorMenuClass *CurrentMenu() const { return _monitorCurrentMenu; }
    QList<QPushButton *> MonitorButtons() const { return _monitorButtons; }
    QList<QPushButton *> SubButtons() const { return _monitorSubButtons; }
    void PressTopButton(int index);
    void PressPageButton(int page);

    QWidget *GrowPane() const { return _growPane; }
    bool GrowPaneShown() const { return _growPaneShow; }
    bool GrowPaneSliding() const;
    QPushButton *ShrinkButton() const { return _shrink; }
    QWidget *AlertBox(int number) const { return number == 1 ? _alertBox1 : _alertBox2; }
    QWidget *Background() const { return _background; }
    QWidget *PageBar() const { return _pageBar; }
    QWidget *SimulatorTab() const { return _simTab; }
    QWidget *SimulatorContainer() const { return _simContainer; }
    QWidget *Simulator() const { return _simulator; }
    QPushButton *SimulatorMinimize() const { return _simMinimize; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct TopEntry
    {
        QString title;
        QString provider;
    };

    void buildChildren();
    void addAlertIcon(quint32 id);
    void activateButton(int index);
    // Takes the menu shown out of the view; it goes once nothing it sent is held.
    void retireMenu();
    void pageButtonPressed(int page);
    void growPaneTriggers();
    void setGrowPaneState(bool show);
    void growPaneSlideEnd();
    void shrink();
    void applyColorRule(quint32 themeColor);
    void displayUpdate();
    void showSimulator(bool show);
    void reprocessMenu();
    void clearPageButtons();
    void layOutAlertBox(QWidget *box);
    void updateMask();
    QRect growPaneRect(bool show) const;
    QRect menuRect(bool grown) const;
    // The shrink button's place on the grow pane.
    QRect shrinkRect() const;
    int scaled(double v) const;
    quint32 settingsThemeColor() const;

    ViewContext _context;
    double _Scaling = 1;
    bool _built = false;
    QString _aspect = ASPECT_MEDIUM;
    QRect _view;
    int _cornerCover = 0;
    quint32 _color = 0x00FF00;
    quint32 _textColor = 0x000000;
    VantrelError _alerts;
    QList<TopEntry> _topMenus;
    QList<QPushButton *> _monitorButtons;
    QPointer<MonitorMenuClass> _monitorCurrentMenu;
    QList<QPushButton *> _monitorSubButtons;

    QWidget *_background = nullptr;
    QWidget *_growPane = nullptr;
    QPushButton *_shrink = nullptr;
    bool _growPaneShow = false;
    QPropertyAnimation *_slide = nullptr;
    QWidget *_pageBar = nullptr;
    bool _pageBarShow = false;
    QWidget *_simTab = nullptr;
    QWidget *_alertBox1 = nullptr;
    QWidget *_alertBox2 = nullptr;
    QWidget *_simContainer = nullptr;
    QWidget *_simBackground = nullptr;
    QWidget *_simulator = nullptr;
    QPushButton *_simMinimize = nullptr;
};
