#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>

#include "controls/PaintedTexts.h"
#include "support/WidgetCover.h"

namespace LayoutCheck {
namespace {

// Rounding of text metrics against whole pixels.
constexpr int SLACK = 1;

// One text that is shown, or a button, where it is drawn (in its window's
// coordinates).
struct Spot
{
    const QWidget *owner;
    QString text;
    QRect where;
    bool control = false;
};

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QRect inWindow(const QWidget *w, const QRect &local)
{
    return QRect(w->mapTo(w->window(), local.topLeft()), local.size());
}

bool fits(QSize needed, QSize room)
{
    return needed.width() <= room.width() + SLACK && needed.height() <= room.height() + SLACK;
}

class Walker
{
public:
    QList<Finding> findings;
    QList<Spot> spots;

    void walk(const QWidget *top)
    {
        WidgetCover::ForEachShown(top, [this](const QWidget *w) {
            inspect(w);
            // What a compound widget shows is judged as a whole above.
            return !qobject_cast<const QComboBox *>(w) && !qobject_cast<const QAbstractSpinBox *>(w);
        });
    }

    void cut(const QWidget *w, const QString &text, const QString &problem)
    {
        findings.append({PathOf(w), text, problem});
    }

    // A text that needs `needed` in the room `room` (widget coordinates),
    // placed there by `alignment`.
    void place(const QWidget *w, const QString &text, QSize needed, const QRect &room,
               Qt::Alignment alignment = Qt::AlignCenter)
    {
        if (!fits(needed, room.size()))
            cut(w, text, QStringLiteral("needs %1, has %2").arg(sizeText(needed), sizeText(room.size())));
        const QRect at = QStyle::alignedRect(w->layoutDirection(), alignment, needed.boundedTo(room.size()), room);
        spots.append({w, text, inWindow(w, at)});
    }

    // A button as a whole, with whatever names it.
    void control(const QAbstractButton *b)
    {
        QString name = b->text();
        if (name.isEmpty())
            name = b->toolTip();
        if (name.isEmpty())
            name = b->objectName();
        spots.append({b, name, inWindow(b, b->rect()), true});
    }

    void inspect(const QWidget *w)
    {
        if (auto *button = qobject_cast<const QAbstractButton *>(w))
            control(button);
        if (auto *painted = dynamic_cast<const PaintedTexts *>(w))
            inspectPainted(w, *painted);
        if (auto *label = qobject_cast<const QLabel *>(w))
            inspectLabel(label);
        else if (auto *box = qobject_cast<const QCheckBox *>(w))
            inspectCheck(box, QStyle::SE_CheckBoxContents, QStyle::SE_CheckBoxIndicator);
        else if (auto *radio = qobject_cast<const QRadioButton *>(w))
            inspectCheck(radio, QStyle::SE_RadioButtonContents, QStyle::SE_RadioButtonIndicator);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            inspectButton(button);
        else if (auto *combo = qobject_cast<const QComboBox *>(w))
            inspectCombo(combo);
        else if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
            inspectSpin(spin);
        else if (auto *edit = qobject_cast<const QLineEdit *>(w))
            inspectLineEdit(edit, {edit->displayText()});
        else if (auto *group = qobject_cast<const QGroupBox *>(w))
            inspectGroup(group);
        else if (auto *textEdit = qobject_cast<const QTextEdit *>(w))
            inspectTextEdit(textEdit);
    }

    void inspectPainted(const QWidget *w, const PaintedTexts &painted)
    {
        const QList<PaintedTexts::Text> texts = painted.paintedTexts();
        const QRectF whole(w->rect());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const PaintedTexts::Text &t = texts[i];
            if (t.text.isEmpty())
                continue;
            const QRectF room = t.room.isEmpty() ? whole : t.room;
            const QRectF drawn = t.drawn;
            const QRectF give = room.adjusted(-SLACK, -SLACK, SLACK, SLACK);
            if (!give.contains(drawn))
                cut(w, t.text, QStringLiteral("drawn at %1,%2 %3x%4 outside its room %5,%6 %7x%8")
                                   .arg(drawn.x(), 0, 'f', 1).arg(drawn.y(), 0, 'f', 1)
                                   .arg(drawn.width(), 0, 'f', 1).arg(drawn.height(), 0, 'f', 1)
                                   .arg(room.x(), 0, 'f', 1).arg(room.y(), 0, 'f', 1)
                                   .arg(room.width(), 0, 'f', 1).arg(room.height(), 0, 'f', 1));
            else if (!whole.adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(drawn))
                cut(w, t.text, QStringLiteral("drawn beyond the widget's edge"));
            for (qsizetype j = 0; j < i; ++j) {
                const PaintedTexts::Text &other = texts[j];
                if (other.text.isEmpty())
                    continue;
                const QRectF overlap = drawn.intersected(other.drawn);
                if (overlap.width() > SLACK && overlap.height() > SLACK)
                    cut(w, t.text, QStringLiteral("runs into \"%1\"").arg(other.text));
            }
            spots.append({w, t.text, inWindow(w, drawn.toAlignedRect().intersected(w->rect()))});
        }
    }

    void inspectLabel(const QLabel *label)
    {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return;
        const int m = label->margin();
        const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        const QString text = label->text();
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QSize needed;
        if (rich) {
            QTextDocument doc;
            doc.setDocumentMargin(0);
            doc.setDefaultFont(label->font());
            doc.setHtml(text);
            if (label->wordWrap()) {
                doc.setTextWidth(room.width());
                needed = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
            } else {
                needed = doc.size().toSize();
            }
            if (doc.toPlainText().trimmed().isEmpty())
                return;
        } else {
            const QFontMetrics fm(label->font());
            int flags = int(label->alignment()) | Qt::TextExpandTabs;
            if (label->wordWrap())
                flags |= Qt::TextWordWrap;
            const int width = label->wordWrap() ? room.width() : 1 << 20;
            needed = fm.boundingRect(QRect(0, 0, width, 1 << 20), flags, text).size();
            if (text.trimmed().isEmpty())
                return;
        }
        place(label, text, needed, room, label->alignment());
    }

    static QStyleOptionButton buttonOption(const QAbstractButton *b)
    {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (auto *push = qobject_cast<const QPushButton *>(b)) {
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            if (push->autoDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
        }
        return opt;
    }

    static QSize textAndIcon(const QAbstractButton *b)
    {
        const QFontMetrics fm(b->font());
        QSize needed = fm.size(Qt::TextShowMnemonic, b->text());
        if (!b->icon().isNull()) {
            needed.rwidth() += b->iconSize().width() + 4;
            needed.setHeight(qMax(needed.height(), b->iconSize().height()));
        }
        return needed;
    }

    void inspectButton(const QAbstractButton *b)
    {
        if (b->text().isEmpty())
            return;
        const QStyleOptionButton opt = buttonOption(b);
        // A button that paints itself puts its label over its whole face.
        const bool stock = b->metaObject() == &QPushButton::staticMetaObject;
        const QRect room = stock ? b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b) : b->rect();
        place(b, b->text(), textAndIcon(b), room);
    }

    void inspectCheck(const QAbstractButton *b, QStyle::SubElement contents, QStyle::SubElement indicator)
    {
        const QStyleOptionButton opt = buttonOption(b);
        const QRect box = b->style()->subElementRect(indicator, &opt, b);
        if (!b->rect().contains(box))
            cut(b, b->text(), QStringLiteral("its box does not fit"));
        if (b->text().isEmpty())
            return;
        const QRect room = b->style()->subElementRect(contents, &opt, b);
        place(b, b->text(), textAndIcon(b), room, Qt::AlignLeft | Qt::AlignVCenter);
    }

    void inspectCombo(const QComboBox *c)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = c->currentText();
        // The label is drawn a pixel inside the field on either side.
        const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                               .adjusted(1, 0, -1, 0);
        const QFontMetrics fm(c->font());
        // Any entry may be chosen, so every one has to fit.
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            QSize needed = fm.size(0, text);
            if (!c->itemIcon(i).isNull())
                needed.rwidth() += c->iconSize().width() + 4;
            if (!fits(needed, room.size()))
                cut(c, text, QStringLiteral("needs %1, has %2").arg(sizeText(needed), sizeText(room.size())));
        }
        if (!c->currentText().isEmpty())
            place(c, c->currentText(), fm.size(0, c->currentText()).boundedTo(room.size()), room,
                  Qt::AlignLeft | Qt::AlignVCenter);
    }

    static QRect lineEditRoom(const QLineEdit *e)
    {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->contentsRect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        r = r.marginsRemoved(e->textMargins());
        // The line edit keeps two pixels each side and one above and below.
        return r.adjusted(2, 1, -2, -1);
    }

    void inspectLineEdit(const QLineEdit *e, QStringList texts, const QWidget *owner = nullptr)
    {
        const QWidget *named = owner ? owner : e;
        // A short field must show the longest entry it takes.
        if (!owner && e->maxLength() <= 8 && e->echoMode() == QLineEdit::Normal)
            texts << QString(e->maxLength(), u'0');
        const QRect room = lineEditRoom(e);
        const QFontMetrics fm(e->font());
        for (const QString &text : std::as_const(texts)) {
            if (text.isEmpty())
                continue;
            // And the cursor after it.
            const QSize needed(fm.horizontalAdvance(text) + 1, fm.height());
            if (!fits(needed, room.size()))
                cut(named, text, QStringLiteral("needs %1, has %2").arg(sizeText(needed), sizeText(room.size())));
        }
        if (!e->displayText().isEmpty())
            spots.append({named, e->displayText(),
                          inWindow(e, QStyle::alignedRect(e->layoutDirection(), e->alignment(),
                                                          QSize(fm.horizontalAdvance(e->displayText()), fm.height())
                                                              .boundedTo(room.size()),
                                                          room))});
    }

    void inspectSpin(const QAbstractSpinBox *s)
    {
        const auto *edit = s->findChild<QLineEdit *>();
        // A spin box that shows no value is a pair of arrows.
        if (!edit || !edit->isVisible())
            return;
        // Every value of the range may be shown.
        QStringList texts{edit->displayText(), s->specialValueText()};
        if (auto *whole = qobject_cast<const QSpinBox *>(s)) {
            for (int v : {whole->minimum(), whole->maximum()})
                texts << whole->prefix() + whole->locale().toString(v) + whole->suffix();
        } else if (auto *tenths = qobject_cast<const QDoubleSpinBox *>(s)) {
            for (double v : {tenths->minimum(), tenths->maximum()})
                texts << tenths->prefix() + tenths->locale().toString(v, 'f', tenths->decimals()) + tenths->suffix();
        }
        inspectLineEdit(edit, texts, s);
    }

    void inspectGroup(const QGroupBox *g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QSize needed = QFontMetrics(g->font()).size(Qt::TextShowMnemonic, g->title());
        place(g, g->title(), needed, label.intersected(g->rect()), Qt::AlignLeft | Qt::AlignVCenter);
    }

    void inspectTextEdit(const QTextEdit *e)
    {
        const QSize view = e->viewport()->size();
        const QSizeF doc = e->document()->size();
        const QString text = e->toPlainText().left(40);
        if (e->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && doc.height() > view.height() + SLACK)
            cut(e, text, QStringLiteral("needs %1 high, has %2 and no scroll bar").arg(qCeil(doc.height())).arg(view.height()));
        if (e->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && e->document()->idealWidth() > view.width() + SLACK)
            cut(e, text, QStringLiteral("needs %1 wide, has %2 and no scroll bar").arg(qCeil(e->document()->idealWidth())).arg(view.width()));
        spots.append({e, text, inWindow(e->viewport(), e->viewport()->rect())});
    }
};

// Whether the ancestor lets its child be scrolled into view along x and y.
std::pair<bool, bool> scrolls(const QWidget *ancestor)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(ancestor ? ancestor->parentWidget() : nullptr);
    if (!area || area->viewport() != ancestor)
        return {false, false};
    return {area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff,
            area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff};
}

// Moves a span into [low, high] as scrolling would, keeping its length.
void scrollInto(int &from, int &to, int low, int high)
{
    const int length = qMin(to - from, high - low);
    if (from < low) {
        from = low;
        to = low + length;
    } else if (to > high) {
        to = high;
        from = high - length;
    }
}

void checkReach(const Spot &spot, QList<Finding> &findings)
{
    // Cut by an ancestor's edge that cannot be scrolled past; one that can
    // brings the text into its view for the ancestors above it.
    QRect where = spot.where;
    bool scrolledAway = false;
    for (const QWidget *a = spot.owner->parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget()) {
        const QRect edge = inWindow(a, a->rect());
        const auto [alongX, alongY] = scrolls(a);
        const bool outX = !alongX && (where.left() < edge.left() - SLACK || where.right() > edge.right() + SLACK);
        const bool outY = !alongY && (where.top() < edge.top() - SLACK || where.bottom() > edge.bottom() + SLACK);
        if (outX || outY) {
            findings.append({PathOf(spot.owner), spot.text,
                             QStringLiteral("%1cut by the edge of %2")
                                 .arg(spot.control ? QStringLiteral("button ") : QString(), PathOf(a))});
            return;
        }
        int left = where.left(), right = where.right(), top = where.top(), bottom = where.bottom();
        if (alongX)
            scrollInto(left, right, edge.left(), edge.right());
        if (alongY)
            scrollInto(top, bottom, edge.top(), edge.bottom());
        // Out of view it is judged where scrolling brings it; partly in view,
        // by the part that shows.
        if (alongX || alongY) {
            if (!where.intersects(edge)) {
                scrolledAway = true;
                where = QRect(QPoint(left, top), QPoint(right, bottom));
            } else {
                where = where.intersected(edge);
            }
        }
    }
    if (scrolledAway)
        return;
    // Covered by a widget stacked above the text's widget or one of its ancestors.
    for (const QWidget *a = spot.owner; a && !a->isWindow(); a = a->parentWidget()) {
        const QObjectList &siblings = a->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(a)) + 1; i < siblings.size(); ++i) {
            const auto *above = qobject_cast<const QWidget *>(siblings[i]);
            if (!above)
                continue;
            // The corners of a text's box are mostly empty: a sixth of it
            // hidden hides glyphs.
            const QRegion hidden = WidgetCover::CoverOf(above).intersected(where);
            qint64 area = 0;
            for (const QRect &r : hidden)
                area += qint64(r.width()) * r.height();
            if (area * 6 > qint64(where.width()) * where.height() && area > 0) {
                findings.append({PathOf(spot.owner), spot.text,
                                 QStringLiteral("%1covered by %2")
                                     .arg(spot.control ? QStringLiteral("button ") : QString(), PathOf(above))});
                return;
            }
        }
    }
}

} // namespace

QString PathOf(const QWidget *widget)
{
    QStringList parts;
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QString name = w->objectName();
        parts.prepend(name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name);
    }
    return parts.join(u'/');
}

namespace {

// Where a spot shows on the screen: its rectangle within every ancestor's,
// empty when scrolled out of view.
QRect shownOnScreen(const Spot &spot)
{
    QRect where = spot.where;
    for (const QWidget *a = spot.owner->parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget())
        where = where.intersected(inWindow(a, a->rect()));
    const QWidget *window = spot.owner->window();
    return where.isEmpty() ? QRect() : where.translated(window->mapToGlobal(QPoint()));
}

QList<Finding> unique(const QList<Finding> &findings)
{
    QList<Finding> unique;
    for (const Finding &f : std::as_const(findings)) {
        const bool seen = std::any_of(unique.cbegin(), unique.cend(), [&](const Finding &u) {
            return u.widget == f.widget && u.text == f.text && u.problem == f.problem;
        });
        if (!seen)
            unique.append(f);
    }
    return unique;
}

} // namespace

QList<Finding> Check(const QWidget *top)
{
    Walker walker;
    if (top)
        walker.walk(top);
    QList<Finding> findings = walker.findings;
    for (const Spot &spot : std::as_const(walker.spots))
        checkReach(spot, findings);
    if (top && top->isWindow() && top->screen()) {
        const QRect screen = top->screen()->availableGeometry().adjusted(-SLACK, -SLACK, SLACK, SLACK);
        const QRect frame = top->frameGeometry();
        if (!screen.contains(frame))
            findings.append({PathOf(top), top->windowTitle(),
                             QStringLiteral("the window at %1,%2 %3 reaches beyond the screen's %4,%5 %6")
                                 .arg(frame.x()).arg(frame.y()).arg(sizeText(frame.size()))
                                 .arg(screen.x() + SLACK).arg(screen.y() + SLACK)
                                 .arg(sizeText(screen.size() - QSize(2 * SLACK, 2 * SLACK)))});
    }
    return unique(findings);
}

QList<Finding> CheckOverlay(const QWidget *below, const QWidget *overlay)
{
    if (!below || !overlay || !overlay->isVisible())
        return {};
    Walker walker;
    walker.walk(below);
    // The overlay's frame hides what lies under it.
    const QRect over = overlay->frameGeometry();
    QList<Finding> findings;
    for (const Spot &spot : std::as_const(walker.spots)) {
        const QRect shown = shownOnScreen(spot);
        if (shown.isEmpty())
            continue;
        const QRect hidden = shown.intersected(over);
        if (hidden.width() > SLACK && hidden.height() > SLACK && hidden != shown)
            findings.append({PathOf(spot.owner), spot.text,
                             QStringLiteral("%1cut by the overlay %2")
                                 .arg(spot.control ? QStringLiteral("button ") : QString(), PathOf(overlay))});
    }
    return unique(findings);
}

QString Describe(const QList<Finding> &findings)
{
    QStringList lines;
    for (const Finding &f : findings)
        lines << QStringLiteral("%1: \"%2\" %3").arg(f.widget, f.text.left(60).simplified(), f.problem);
    return lines.join(u'\n');
}

} // namespace LayoutCheck
