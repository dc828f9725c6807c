#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/OfflineArt.h"

class QAbstractSpinBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QVBoxLayout;
class ConfigPage;

// The Config menu's commit button: the "enter" icon without a skin, drawn
// in the menu's text colour, lit while the pointer is over it and dimmed
// while disabled.
class ConfigCommitButton : public PictureButton
{
    Q_OBJECT

public:
    // Sized by the page it sits on.
    ConfigCommitButton(const ConfigPage &page, QWidget *parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _side;
};

// One settings group of a Config page: a panel with a bold heading, the
// group's controls, its commit button and a short note.
//
// How a page adds a group
// -----------------------
// In the page's constructor:
//
//     ConfigMenuGroup *g = AddGroup(QStringLiteral("LED Mode"));
//     g->Needs({4207});                       // every register the group shows
//     auto *mode = new QComboBox(g->Body());  // controls go into Body()
//     g->BodyLayout()->addWidget(mode);
//     g->OnLoad([=](const ConfigMenuReply &r) {
//         const int i = ConfigMenuLocal::IndexOf(ConfigMenuLocal::_ledModeFunctionList, r.Word(4207));
//         if (i < 0)
//             return tr("Unknown LED mode %1.").arg(r.Word(4207)); // loaded, not committable
//         mode->setCurrentIndex(i);
//         return QString();
//     });
//     g->OnCommit([=] {
//         g->Commit({VantrelRegisterConversions::ledModeToReg4207(mode->currentData().toInt())},
//                   ConfigMenuLocal::Store::After);
//     });
//
// What the frame does with it:
// - Load once. On every reply of its page the frame offers the reply to each
//   group that is not loaded yet. A group loads from the first reply in
//   which every register it Needs was read from the controller (see
//   ConfigMenuReply::Read: not a placeholder, inside the device's poll
//   plan); later replies never touch its controls, so what the user edits
//   stays. ConfigMenuLocal::ReloadPage makes the page's groups load again.
// - Never write what was not read. Until it is loaded the commit button is
//   disabled and the note says why (registers never read are named in its
//   tooltip). A loader that meets a value it cannot show (an unknown model
//   or mode code) returns a short text: the group stays loaded, its commit
//   disabled, the text in the note, until SetProblem clears it (the user
//   chose a value in its place).
// - Gates. Groups placed on a page are disabled while the controller is
//   locked; a group with SetMinimumRevision is disabled below that
//   application revision. Only the group's own enabled state changes.
// - Write path. Commit() sends the payloads as one write transaction each,
//   in the order given, through the root's per-device queue, then the
//   store-to-memory write when asked (ConfigMenuLocal::SendWrites).
// - What is written is what shows. Make steppers with ConfigPage's
//   WholeStepper and TenthsStepper and give each an accessible name: a
//   number typed past a bound is refused, with a message naming the bound,
//   when its entry ends or when the commit is pressed while it stands, and
//   nothing is written (ConfigStepper.h). Load steppers with Load(): a value
//   outside the range shows as loaded, and the note names it and keeps the
//   commit back until the user chooses. A duration (SM_DurationEntry, also
//   named) with an empty field, a part above 59 or a total past a bound
//   keeps the commit back the same way. Read steppers with Stepper() or
//   Tenths() in the commit.
// - Shared flag registers (4182, 4186, 4187). Build a read-modify-write from
//   ConfigMenuLocal::LatestWord(reg), never from the reply's word: it
//   already holds the bits of an earlier commit that the poll has not read
//   back yet. Load the controls of those bits from it too.
class ConfigMenuGroup : public QFrame
{
    Q_OBJECT

public:
    // Empty: loaded and committable; otherwise why it cannot be committed.
    using Loader = std::function<QString(const ConfigMenuReply &reply)>;

    static inline const QString WAITING_NOTE = QStringLiteral("Waiting for the controller's values.");
    static inline const QString UNREAD_NOTE = QStringLiteral("Not read from this controller, so it is not written.");
    static inline const QString NOTHING_WRITTEN = QStringLiteral("Nothing was written.");

    ConfigMenuGroup(ConfigPage *page, const QString &title, QWidget *parent);

    ConfigPage *page() const { return _page; }
    QString title() const;
    QLabel *Heading() const { return _heading; }
    // Where the group's controls go; its layout is a column.
    QWidget *Body() const { return _body; }
    QVBoxLayout *BodyLayout() const;
    ConfigCommitButton *CommitButton() const { return _commit; }
    QLabel *Note() const { return _note; }
    QString NoteText() const;

    void Needs(const QList<uint> &registers);
    const QList<uint> &NeededRegisters() const { return _needs; }
    void SetMinimumRevision(quint32 appRevision) { _minimumRevision = appRevision; }
    quint32 MinimumRevision() const { return _minimumRevision; }
    void OnLoad(Loader loader) { _loader = std::move(loader); }
    // What the commit button does (a group without one has no button).
    void OnCommit(std::function<void()> handler);

    // The frame's side.
    void Offer(const ConfigMenuReply &reply);
    void Reload();
    void ApplyGates(bool locked, quint32 appRevision);

    bool Loaded() const { return _loaded; }
    bool CanCommit() const { return _loaded && _problem.isEmpty() && EntryNotes().isEmpty(); }
    // Once loaded: what now stops a commit, after the user settled (empty)
    // or changed what the loader found.
    void SetProblem(const QString &why);
    // What the group's shown entries say against a commit: loaded values
    // outside their range, durations not complete or past a bound.
    QStringList EntryNotes() const;
    // Before a commit: refuses numbers typed past a bound (the steppers show
    // again what they showed) with a message naming each bound. False when
    // it refused one: nothing may be written then.
    bool SettleEntries();

    // Sends the group's writes; nothing while the group cannot commit.
    QList<TransactionPtr> Commit(const QList<WritePayload> &payloads, ConfigMenuLocal::Store store);

    // Values of controls as they may be written: typed text taken, clamped
    // to the control's bounds (Tenths: in whole tenths, rounded).
    static int Stepper(QSpinBox *spin);
    static double Stepper(QDoubleSpinBox *spin);
    static int Tenths(QDoubleSpinBox *spin);
    // Shows a value as a stepper holds it: limited to its range and rounded
    // to its step.
    static void Show(QDoubleSpinBox *spin, double value);
    // Shows a value read from the controller: as it is, held when outside the
    // stepper's range (a Config stepper), else as Show does.
    static void Load(QDoubleSpinBox *spin, double value);
    static void Load(QSpinBox *spin, int value);
    // The number a stepper shows (a held value as loaded).
    static double Shown(QDoubleSpinBox *spin);

private:
    void setNote(const QString &text, const QString &detail = {});
    void updateCommit();
    void watchEntries();
    QList<QWidget *> shownEntries() const;

    ConfigPage *_page;
    QLabel *_heading = nullptr;
    QWidget *_body = nullptr;
    ConfigCommitButton *_commit = nullptr;
    QLabel *_note = nullptr;
    QList<uint> _needs;
    quint32 _minimumRevision = 0;
    Loader _loader;
    std::function<void()> _onCommit;
    bool _loaded = false;
    bool _belowRevision = false;
    bool _updating = false;
    QList<uint> _unread;
    QString _problem;
};
