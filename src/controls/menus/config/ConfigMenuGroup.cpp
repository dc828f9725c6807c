#include "controls/menus/config/ConfigMenuGroup.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "controls/menus/config/ConfigPage.h"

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
        if (_onCommit && CanCommit())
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
    }
    updateCommit();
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
        note = _problem;
    }
    _note->setText(note);
    _note->setToolTip(detail);
    _note->setVisible(!note.isEmpty());
}

int ConfigMenuGroup::Stepper(QSpinBox *spin)
{
    spin->interpretText();
    return std::clamp(spin->value(), spin->minimum(), spin->maximum());
}

double ConfigMenuGroup::Stepper(QDoubleSpinBox *spin)
{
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
