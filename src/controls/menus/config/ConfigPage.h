#pragma once

#include <QList>
#include <QWidget>

#include "controls/menus/Transaction.h"

class ConfigMenuGroup;
class ConfigMenuLocal;
class ConfigMenuReply;
class QLabel;
class QDoubleSpinBox;
class QMessageBox;
class QSpinBox;
class QScrollArea;
class QVBoxLayout;

// One page of the Config menu: a bordered panel with rounded corners whose
// content scrolls vertically. A page of the controller's settings holds
// settings groups (AddGroup; see ConfigMenuGroup.h); the Settings page holds
// rows of its own.
//
// The frame calls, on every reply of the page's list, in this order:
// FirstLoad (once, until ConfigMenuLocal::ReloadPage), the groups' Offer,
// EveryReply, then ApplyLock. ModelChanged follows every new model (unit
// type), and TransactionComplete every answered write of the menu.
class ConfigPage : public QWidget
{
    Q_OBJECT

public:
    ConfigPage(ConfigMenuLocal *menu, uint page, QWidget *parent);

    ConfigMenuLocal *menu() const { return _menu; }
    uint page() const { return _page; }

    // What the page shows, in a column that scrolls.
    QWidget *Content() const { return _content; }
    QVBoxLayout *ContentLayout() const { return _layout; }
    QScrollArea *ScrollArea() const { return _scroll; }

    // A new group at the end of the column.
    ConfigMenuGroup *AddGroup(const QString &title);
    QList<ConfigMenuGroup *> Groups() const { return _groups; }
    ConfigMenuGroup *Group(const QString &title) const;

    virtual void FirstLoad(const ConfigMenuReply &reply);
    virtual void EveryReply(const ConfigMenuReply &reply);
    virtual void ModelChanged();
    virtual void TransactionComplete(const TransactionPtr &transaction);
    // Enables every group unless the controller is locked or the group
    // needs a newer revision.
    virtual void ApplyLock(bool locked, quint32 appRevision);

    void OfferToGroups(const ConfigMenuReply &reply);
    void ReloadGroups();

    // A message for the user, modal, without holding up the event loop
    // (polls and writes go on); it deletes itself when closed. `more` is its
    // smaller second text.
    QMessageBox *Tell(const QString &text, const QString &more = {});

    // Steppers in the page's font, of tenths (one decimal, step 0.1 unless
    // given) and of whole numbers, named for the messages they give
    // (ConfigStepper.h), which the page tells. A typed value counts once the
    // entry is finished, so a half-typed one moves nothing that follows it.
    QDoubleSpinBox *TenthsStepper(QWidget *parent, double minimum, double maximum, const QString &name = {},
                                  double step = 0.1);
    QSpinBox *WholeStepper(QWidget *parent, int minimum, int maximum, const QString &name = {});

    // Sizes in layout units and fonts in text units, scaled by the factors
    // the menu was made with.
    int Scaled(double units) const;
    QFont Font(bool bold = false) const;
    // A label in the page's font.
    QLabel *Caption(const QString &text, QWidget *parent, bool bold = false) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ConfigMenuLocal *_menu;
    uint _page;
    QScrollArea *_scroll = nullptr;
    QWidget *_content = nullptr;
    QVBoxLayout *_layout = nullptr;
    QList<ConfigMenuGroup *> _groups;
};

// A page of controller settings that, for now, shows what its replies load.
class ConfigPageSummary : public ConfigPage
{
    Q_OBJECT

public:
    using ConfigPage::ConfigPage;

    QLabel *SummaryLabel() const { return _summary; }

protected:
    void setSummary(const QString &html);

private:
    QLabel *_summary = nullptr;
};
