#pragma once

#include "controls/menus/OfflineMenuClass.h"

#include <functional>

struct QuennickSettings;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QScrollArea;

// "Configuration": the auto-detection switch and the static address table.
// Changes go straight into the settings record in memory (they reach the
// file at the next save) and are told to the root by events dispatched on
// the dialog:
//   ReconnectEvent after the switch is clicked and after an entry is added;
//   DisconnectEvent for each entry removed;
//   VantrelEnableEvent (ENABLE or DISABLE, ip = address ":" port) when an
//   entry's toggle is pressed.
// The table is drawn anew from the record when the dialog is made and after
// every add and remove.
class OfflineConfig : public OfflineMenuClass
{
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Configuration");
    static inline const QString AUTO_DETECT = QStringLiteral("Auto-detect Vantrels");
    static inline const QString STATIC_ADDRESSES = QStringLiteral("Static IP Addresses");
    static inline const QString ADDRESS_HEADING = QStringLiteral("<b><u>IP / URI (e.g. DynDNS address)</u></b>");
    static inline const QString PORT_HEADING = QStringLiteral("<b><u>Port</u></b>");
    static inline const QString REMOVE = QStringLiteral("Remove");
    static inline const QString DISABLE = QStringLiteral("Disable");
    static inline const QString ENABLE = QStringLiteral("Enable");
    static inline const QString ADD = QStringLiteral("Add");
    // The table area's width, times the list scale, on main screens from
    // NARROW_SCREEN pixels wide and on narrower ones.
    static constexpr int TABLE_WIDTH = 450;
    static constexpr int NARROW_TABLE_WIDTH = 350;
    static constexpr int NARROW_SCREEN = 1023;
    // Entries shown without scrolling; the entry row is always in view.
    static constexpr int VISIBLE_ENTRIES = 3;

    // The root's question before it removes a static device's row.
    static inline const QString DELETE_STATIC_TITLE = QStringLiteral("Delete Static IP entry?");
    // A word joiner after the hyphen: "Application->Configuration" is never
    // broken at it.
    static inline const QString DELETE_STATIC_TEXT =
        QStringLiteral("This will remove this device from the Static IP table you configured in "
                       "Application-\u2060>Configuration. Are you sure you want to continue?");

    // Changes go into the context's settings record.
    explicit OfflineConfig(const ViewContext &context, QWidget *parent = nullptr);

    static int TableWidth(int screenWidth, qreal scalingList);

    // Asks DELETE_STATIC_TITLE with Yes and No in an application-modal box
    // over `parent` and returns at once; `answered` gets true for Yes, false
    // for No or a box closed otherwise.
    static QMessageBox *AskDeleteStaticEntry(QWidget *parent, std::function<void(bool yes)> answered);

private:
    void autoDetectClicked(bool checked);
    void add();
    void remove(const QString &ipAddress, const QString &port);
    void toggle(qsizetype row, QPushButton *button);
    void drawTable();
    void showError(const QString &text);
    // The columns' widths from the fonts they are drawn with: port, button
    // and toggle (the address column takes the rest).
    void measureColumns();
    void applyColumns(QGridLayout *grid) const;

    QuennickSettings &_settings;
    QCheckBox *_autoDetect;
    QFrame *_table;
    QScrollArea *_tableArea;
    QWidget *_entryRow = nullptr;
    QGridLayout *_entryGrid = nullptr;
    int _portColumn = 0;
    int _buttonColumn = 0;
    int _toggleColumn = 0;
    QLineEdit *_addressField = nullptr;
    QLineEdit *_portField = nullptr;
};
