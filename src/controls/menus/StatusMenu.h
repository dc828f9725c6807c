#pragma once

#include <array>

#include "controls/menus/MonitorMenuClass.h"

class MenuTextArea;
class VantrelError;

// The dashboard's Status menu: Overview, Alerts and Info pages with page
// buttons, and two pages without (Vantrel, Battery). Every refresh tick it
// reads the registers of the page shown and rewrites that page's texts; the
// revision the Overview finds chooses the Overview's and Info's lists.
class StatusMenu : public MonitorMenuClass
{
    Q_OBJECT
public:
    static constexpr uint SUBMENU_OVERVIEW = 1;
    static constexpr uint SUBMENU_ALERTS = 2;
    static constexpr uint SUBMENU_INFO = 3;
    static constexpr uint SUBMENU_VANTREL = 4;
    static constexpr uint SUBMENU_BATTERY = 5;

    static inline const QString PROVIDER = QStringLiteral("controls.menus.StatusMenu");
    static inline const QString METAL_SCROLL_BAR = QStringLiteral("metalScrollBar");

    // Makes the monitor view's menu registry know this class by PROVIDER.
    static void Register();

    // Every text area of the menu.
    enum class Text {
        OverviewInfo,
        OverviewAux,
        OverviewBattery,
        OverviewTemperature,
        Alerts,
        InfoIdentity,
        InfoTimers,
        VantrelLeft,
        VantrelAux,
        VantrelRight,
        BatteryStage,
        BatteryTimer,
        BatteryTemperature,
    };
    static constexpr int TEXT_COUNT = int(Text::BatteryTemperature) + 1;

    explicit StatusMenu(QWidget *parent = nullptr);
    explicit StatusMenu(const ViewContext &context, QWidget *parent = nullptr);

    void SetDataValues(const QVariantList &values) override;

    // The list the next tick sends for a page (any other number: Overview).
    QList<uint> RequestFor(uint page) const;
    quint32 firmwareRev() const { return _firmware_rev; }

    MenuTextArea *TextArea(Text text) const { return _texts[size_t(text)]; }
    MenuTextArea *InfoFrame() const { return _infoFrame; }

protected:
    void createChildren() override;
    void rescaleChildren(const ViewScale &from) override;
    void resizeEvent(QResizeEvent *event) override;
    void handleTimerEvent() override;

private:
    uint shownPage() const;
    MenuTextArea *makeArea(Text text, QWidget *parent);
    // Every area's place, from the menu's size and the layout scale.
    void placeChildren();
    // Sets a built text; `sized` areas take the font size 9 x T each time.
    void rewrite(Text text, const QString &html, bool sized = true);
    const VantrelError &alerts() const;
    QString ipAddress() const;

    // The factors this menu was made with.
    double _Scaling = 1;
    double _ScalingList = 2;
    double _ScalingText = 1;

    quint32 _firmware_rev = 0;
    std::array<MenuTextArea *, TEXT_COUNT> _texts{};
    MenuTextArea *_infoFrame = nullptr;
};
