#include "controls/menus/config/ConfigMenuGroup.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "controls/SM_DurationEntry.h"
#include "controls/menus/config/ConfigPage.h"
#include "controls/menus/config/ConfigStepper.h"

namespace {

constexpr double COMMIT_SIZE = 20;

QString registerList(const QList<uint> &registers)
{
    QStringList texts;
    for (uint r : registers)
        texts.append(QString::number(r));
    return texts.join(QStringLiteral(", "));
}

} // namespace

// Commit button.

ConfigCommitButton::ConfigCommitButton(const ConfigPage &page, QWidget *parent)
    : PictureButton({}, {}, parent)
    , _side(page.Scaled(COMMIT_SIZE))
{
    setAttribute(Qt::WA_Hover);
    setFixedSize(_side, _side);
}

QSize ConfigCommitButton::sizeHint() const
{
    return {_side, _side};
}

void ConfigCommitButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool lit = isEnabled() && (pointerOver() || isDown());
    QColor ink = palette().color(QPalette::WindowText);
    if (!isEnabled())
        ink.setAlphaF(0.35);
    // A key cap with the return arrow on it; lit, the cap fills with the ink
    // and the arrow shows in white.
    const qreal r = box.width() / 5;
    p.setPen(QPen(ink, qMax(1.0, box.width() / 14)));
    p.setBrush(lit ? QBrush(ink) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, r, r);

    const QColor arrow = lit ? QColor(Qt::white) : ink;
    const qreal w = box.width();
    const qreal stroke = qMax(1.2, w / 9);
    p.setPen(QPen(arrow, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF top(box.left() + w * 0.72, box.top() + w * 0.25);
    const QPointF corner(box.left() + w * 0.72, box.top() + w * 0.6);
    const QPointF tip(box.left() + w * 0.26, box.top() + w * 0.6);
    QPainterPath stem(top);
    stem.lineTo(corner);
    stem.lineTo(tip);
    p.drawPath(stem);
    const qreal head = w * 0.16;
    p.drawLine(tip, tip + QPointF(head, -head));
    p.drawLine(tip, tip + QPointF(head, head));
}

// Group.

ConfigMenuGroup::ConfigMenuGroup(ConfigPage *page, const QString &title, QWidget *parent)
    : QFrame(parent)
    , _page(page)
{
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    const int pad = page->Scaled(4);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(page->Scaled(3));

    auto *top = new QHBoxLayout;
    _heading = new QLabel(title, this);
    _heading->setFont(page->Font(true));
    top->addWidget(_heading);
    top->addStretch(1);
    _commit = new ConfigCommitButton(*page, this);
    _commit->hide();
    connect(_commit, &QAbstractButton::clicked, this, [this] {
        if (_onCommit && CanCommit() && SettleEntries())
            _onCommit();
    });
    top->addWidget(_commit);
    column->addLayout(top);

    _body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(page->Scaled(3));
    column->addWidget(_body);

    _note = new QLabel(this);
    QFont noteFont = page->Font();
    noteFont.setItalic(true);
    _note->setFont(noteFont);
    _note->setWordWrap(true);
    column->addWidget(_note);
    updateCommit();
}

QString ConfigMenuGroup::title() const
{
    return _heading->text();
}

QVBoxLayout *ConfigMenuGroup::BodyLayout() const
{
    return static_cast<QVBoxLayout *>(_body->layout());
}

QString ConfigMenuGroup::NoteText() const
{
    return _note->isHidden() ? QString() : _note->text();
}

void ConfigMenuGroup::Needs(const QList<uint> &registers)
{
    for (uint r : registers)
        if (!_needs.contains(r))
            _needs.append(r);
}

void ConfigMenuGroup::OnCommit(std::function<void()> handler)
{
    _onCommit = std::move(handler);
    _commit->setVisible(bool(_onCommit));
    updateCommit();
}

void ConfigMenuGroup::Offer(const ConfigMenuReply &reply)
{
    if (_loaded)
        return;
    _unread = reply.Unread(_needs);
    if (_unread.isEmpty()) {
        _problem = _loader ? _loader(reply) : QString();
        _loaded = true;
        watchEntries();
    }
    updateCommit();
}

QList<QWidget *> ConfigMenuGroup::shownEntries() const
{
    QList<QWidget *> entries;
    for (QWidget *w : findChildren<QWidget *>()) {
        if (!w->isVisibleTo(this))
            continue;
        if (dynamic_cast<ConfigEntry *>(w) || qobject_cast<SM_DurationEntry *>(w))
            entries.append(w);
    }
    return entries;
}

void ConfigMenuGroup::watchEntries()
{
    // Every change of what they show may change the note.
    for (QWidget *w : findChildren<QWidget *>())
        if (auto *e = dynamic_cast<ConfigEntry *>(w))
            connect(e->Signals(), &ConfigEntrySignals::changed, this, &ConfigMenuGroup::updateCommit,
                    Qt::UniqueConnection);
    for (auto *d : findChildren<SM_DurationEntry *>()) {
        connect(d, &SM_DurationEntry::edited, this, &ConfigMenuGroup::updateCommit, Qt::UniqueConnection);
        connect(d, &SM_DurationEntry::changed, this, &ConfigMenuGroup::updateCommit, Qt::UniqueConnection);
    }
}

QStringList ConfigMenuGroup::EntryNotes() const
{
    QStringList notes;
    for (QWidget *w : shownEntries()) {
        const QString note = qobject_cast<SM_DurationEntry *>(w)
                                 ? static_cast<SM_DurationEntry *>(w)->EntryProblem()
                                 : dynamic_cast<ConfigEntry *>(w)->HeldNote();
        if (!note.isEmpty())
            notes.append(note);
    }
    return notes;
}

bool ConfigMenuGroup::SettleEntries()
{
    QStringList refused;
    for (QWidget *w : shownEntries())
        if (auto *e = dynamic_cast<ConfigEntry *>(w)) {
            // Typed and standing, or refused as this press took the focus.
            for (const QString &why : {e->TypedRefusal(), e->TakeRefusal()})
                if (!why.isEmpty())
                    refused.append(why);
            e->Settle();
        }
    if (refused.isEmpty())
        return true;
    _page->Tell(refused.join(u'\n'), NOTHING_WRITTEN);
    return false;
}

void ConfigMenuGroup::Reload()
{
    _loaded = false;
    _problem.clear();
    _unread.clear();
    updateCommit();
}

void ConfigMenuGroup::SetProblem(const QString &why)
{
    if (!_loaded)
        return;
    _problem = why;
    updateCommit();
}

void ConfigMenuGroup::ApplyGates(bool locked, quint32 appRevision)
{
    _belowRevision = appRevision < _minimumRevision;
    setEnabled(!locked && !_belowRevision);
    updateCommit();
}

QList<TransactionPtr> ConfigMenuGroup::Commit(const QList<WritePayload> &payloads, ConfigMenuLocal::Store store)
{
    if (!CanCommit() || !isEnabled() || payloads.isEmpty())
        return {};
    return _page->menu()->SendWrites(payloads, store);
}

void ConfigMenuGroup::updateCommit()
{
    if (_updating)
        return;
    const QScopedValueRollback updating(_updating, true);
    // A range that came to hold a loaded value takes it.
    if (_loaded)
        for (QWidget *w : shownEntries())
            if (auto *e = dynamic_cast<ConfigEntry *>(w); e && !e->HeldNote().isEmpty())
                e->Settle();
    _commit->setEnabled(CanCommit());
    QString note;
    QString detail;
    if (_belowRevision) {
        note = tr("Needs firmware revision %1 or later.").arg(_minimumRevision);
    } else if (!_loaded) {
        note = _unread.isEmpty() ? WAITING_NOTE : UNREAD_NOTE;
        if (!_unread.isEmpty())
            detail = tr("Never read: register %1").arg(registerList(_unread));
    } else {
        // What the loader found first: until it is settled, the entries'
        // own limits may mean nothing (an unknown model).
        note = _problem.isEmpty() ? EntryNotes().join(u' ') : _problem;
    }
    _note->setText(note);
    _note->setToolTip(detail);
    _note->setVisible(!note.isEmpty());
}

int ConfigMenuGroup::Stepper(QSpinBox *spin)
{
    if (auto *s = dynamic_cast<ConfigStepper *>(spin))
        return s->Written();
    spin->interpretText();
    return std::clamp(spin->value(), spin->minimum(), spin->maximum());
}

double ConfigMenuGroup::Stepper(QDoubleSpinBox *spin)
{
    if (auto *s = dynamic_cast<ConfigRealStepper *>(spin))
        return s->Written();
    spin->interpretText();
    return std::clamp(spin->value(), spin->minimum(), spin->maximum());
}

int ConfigMenuGroup::Tenths(QDoubleSpinBox *spin)
{
    return int(std::lround(Stepper(spin) * 10));
}

void ConfigMenuGroup::Show(QDoubleSpinBox *spin, double value)
{
    if (!std::isfinite(value))
        value = spin->minimum();
    const double step = spin->singleStep();
    if (step > 0)
        value = std::round(value / step) * step;
    spin->setValue(std::clamp(value, spin->minimum(), spin->maximum()));
}

void ConfigMenuGroup::Load(QDoubleSpinBox *spin, double value)
{
    if (auto *s = dynamic_cast<ConfigRealStepper *>(spin)) {
        if (std::isfinite(value)) {
            s->Load(value);
            return;
        }
    }
    Show(spin, value);
}

void ConfigMenuGroup::Load(QSpinBox *spin, int value)
{
    if (auto *s = dynamic_cast<ConfigStepper *>(spin))
        s->Load(value);
    else
        spin->setValue(value);
}

double ConfigMenuGroup::Shown(QDoubleSpinBox *spin)
{
    auto *s = dynamic_cast<ConfigRealStepper *>(spin);
    return s ? s->Shown() : spin->value();
}
