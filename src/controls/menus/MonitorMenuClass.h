#pragma once

#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QTimer>
#include <QVariantList>
#include <QWidget>

#include <memory>
#include <optional>

#include "controls/ViewContext.h"
#include "controls/menus/SubMenuList.h"
#include "controls/menus/Transaction.h"

struct WritePayload;

// The base of every menu the monitor view shows: pages named by a sub-menu
// list, the widgets of each page, a 500 ms refresh timer on whose ticks the
// subclass asks for the values of the page shown, builders for every kind of
// request the root understands and the hooks through which answers return.
class MonitorMenuClass : public QWidget
{
    Q_OBJECT
public:
    static constexpr int REFRESH_INTERVAL_MS = 500;
    static inline const QString SCROLL_STYLE_NAME = QStringLiteral("menuVScrollStyle");

    explicit MonitorMenuClass(QWidget *parent = nullptr);
    explicit MonitorMenuClass(const ViewContext &context, QWidget *parent = nullptr);
    ~MonitorMenuClass() override;

    // The scale factors and settings the menu was made with, or was
    // rescaled to since.
    const ViewContext &Context() const { return _context; }
    // New factors: the built children are laid out again with them and
    // keep what they hold (values entered and not yet committed included).
    void Rescale(const ViewContext &context);

    virtual bool MenuActive(uint page) const;

    quint32 textColor() const { return _textColor; }
    void setTextColor(quint32 rgb);
    quint32 color() const { return _color; }
    void setColor(quint32 rgb);

    // Called after a queued write or device-file transaction naming this menu
    // was answered, whatever the answer held.
    virtual void transactionComplete(const TransactionPtr &transaction);

    uint activeSubMenu() const { return _activeSubMenu; }
    virtual QList<SubMenuEntry> SubMenus() const;
    uint SubMenuCount() const;
    virtual void ActivateSubMenu(uint page);

    // The answer to a read (or device-file read, or log query) naming this menu.
    virtual void SetDataValues(const QVariantList &values);
    // Whether the page shown wants the monitor view's grow pane.
    virtual bool GrowPane() const;

    // Builds the menu's children from its current size, once; the monitor
    // view calls it right after giving the menu its place.
    void BuildChildren();
    bool ChildrenBuilt() const { return _childrenBuilt; }

    // The monitor view replaced this menu: it is hidden and receives nothing
    // more from the view. It is deleted once no transaction it sent is held
    // by anyone any more (the root drops a record when it is completed or
    // cannot be sent), checked at once and then on every refresh tick.
    void Retire();
    bool Retired() const { return _retired; }
    // Transactions this menu sent that someone still holds.
    int PendingTransactions() const;

    QTimer *DataTimer() const { return _dataTimer; }

    // The scroll-bar look the menus' scroll areas take.
    static QString ScrollBarStyleSheet();

signals:
    void textColorChanged(quint32 rgb);

protected:
    // Nobody sees a hidden menu: its refresh timer rests until it is shown.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    TransactionPtr generateDataRequest(QObject *target, const QList<uint> &registers) const;
    TransactionPtr generateWriteRequest(QObject *target, const WritePayload &payload) const;
    TransactionPtr generateLogRequest(QObject *target, const LogReadRequest &query) const;
    TransactionPtr generateLogTimesRequest(QObject *target) const;
    TransactionPtr generateLogExportRequest(QObject *target, double start, double end,
                                            const QList<uint> &registers) const;
    TransactionPtr generateFileReadRequest(QObject *target, uint device, uint dataLen, uint address) const;
    TransactionPtr generateFileWriteRequest(QObject *target, uint device, uint address,
                                            const QList<uint> &bytes) const;

    // Sends the transaction up the view tree from `from` (this menu unless a
    // pop-up sends through it). While the record lives this menu is not
    // released, so a queued write is still completed on it.
    void SendTransaction(const TransactionPtr &transaction, QObject *from = nullptr);

    virtual void handleTimerEvent();
    // The subclass makes its widgets and fills _menus here.
    virtual void createChildren();
    // The children were built at `from` and _context holds the new factors.
    // By default the fonts, fixed sizes and layout spacings of every child
    // are scaled (ViewRescale); a menu that places its children itself lays
    // them out again.
    virtual void rescaleChildren(const ViewScale &from);

    void SetSubMenuList(const QString &xml);
    // Gives the scroll bars inside the menu the menu's scroll-bar look; the
    // children built by createChildren get it by themselves.
    void styleScrollBars();

    ViewContext _context;
    QDomDocument _SubMenus;
    QMap<uint, QList<QWidget *>> _menus;
    uint _activeSubMenu = 0;
    uint _gutter = 5;
    uint _iconWidth = 25;
    quint32 _textColor = 0xFFFF00;
    quint32 _color = 0x000000;
    QTimer *_dataTimer = nullptr;

private:
    void applyPalette();
    TransactionPtr make(const QString &type, QObject *target, const std::optional<QVariantList> &request) const;
    void releaseIfIdle();

    bool _childrenBuilt = false;
    bool _retired = false;
    bool _restingWhileHidden = false;
    QList<std::weak_ptr<Transaction>> _sent;
};
