#pragma once

#include "controls/menus/MonitorMenuClass.h"

class MenuTextArea;

// The Config menu as the dashboard sees it: four pages, the three editing
// pages opening the grow pane and closed while the controller is locked or
// its firmware is too old. The pages' settings groups belong to the
// configuration editor; until then each page shows what it gates on.
class ConfigMenuLocal : public MonitorMenuClass
{
    Q_OBJECT
public:
    static constexpr uint SUBMENU_SETTINGS = 1;
    static constexpr uint SUBMENU_BASIC = 2;
    static constexpr uint SUBMENU_ADVANCED = 3;
    static constexpr uint SUBMENU_TECH = 4;

    static constexpr uint LOCK_BIT = 4;                 // register 4130
    static constexpr uint MIN_APP_REVISION = 1032;     // register 16387
    static constexpr uint MIN_NETWORK_REVISION = 983;  // register 16389

    // 4130, 16387, 16389: lock flag and the two firmware revisions.
    static inline const QList<uint> GATE_REQUEST{4130, 16387, 16389};

    explicit ConfigMenuLocal(QWidget *parent = nullptr);

    bool MenuActive(uint page) const override;
    bool GrowPane() const override;
    void ActivateSubMenu(uint page) override;
    void SetDataValues(const QVariantList &values) override;
    void transactionComplete(const TransactionPtr &transaction) override;

    // The gates from the last answer.
    bool Locked() const { return _locked; }
    bool FirmwareTooOld() const { return _firmwareTooOld; }
    static bool FirmwareTooOld(uint appRevision, uint networkRevision);

    MenuTextArea *PageText(uint page) const;

protected:
    void createChildren() override;
    void handleTimerEvent() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    bool _locked = false;
    bool _firmwareTooOld = false;
    bool _pageAnswered = false;
};
