#include "support/ContrastCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "controls/PaintedTexts.h"
#include "support/WidgetCover.h"
#include "utils/Contrast.h"

namespace ContrastCheck {
namespace {

// How far a pixel's channel must differ from the ground to be part of a glyph.
constexpr int INK_TOLERANCE = 8;

// One text as its widget shows it: the boxes its lines' glyphs take, in the
// owner's coordinates.
struct Text
{
    const QWidget *owner;   // the widget that draws it
    const QWidget *control; // the widget it is named and judged by
    QString text;
    QList<QRect> lines;
    QFont font;
    // The smallest and the boldest font the text uses, for the large-text rule.
    double leastPixels;
    bool bold;
    QRegion notText = {}; // drawn over the text but not part of it: a cursor
    QList<QColor> inks = {}; // colours the text asks for itself (rich text)
};

double pixelsOf(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * 96 / 72.0;
}

// Where the glyphs of a one-line text go when its line (advance wide, a line
// high) is put in `room` by `alignment`: only as high as the glyphs reach, so
// a border just above or below is not taken for them.
QRect glyphBox(const QFontMetrics &fm, const QString &text, const QRect &room, Qt::Alignment alignment,
               Qt::LayoutDirection direction = Qt::LeftToRight)
{
    const QSize line(fm.horizontalAdvance(text), fm.height());
    const QRect at = QStyle::alignedRect(direction, alignment, line, room);
    return fm.tightBoundingRect(text).translated(at.left(), at.top() + fm.ascent()).adjusted(-1, -1, 1, 1);
}

Text oneLine(const QWidget *owner, const QString &text, const QRect &room, Qt::Alignment alignment, const QFont &font)
{
    const QString shown = QString(text).remove(u'&');
    const QRect box = glyphBox(QFontMetrics(font), shown, room, alignment, owner->layoutDirection());
    return {owner, owner, shown, {box}, font, pixelsOf(font), font.bold()};
}

// The lines of a laid-out document whose top left corner lies at `origin`.
QList<QRect> linesOf(const QTextDocument &doc, QPoint origin)
{
    QList<QRect> lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout *layout = b.layout();
        if (!layout || b.text().trimmed().isEmpty())
            continue;
        const QPointF at = layout->position() + origin;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.textLength() > 0)
                lines.append(line.naturalTextRect().translated(at).toAlignedRect());
        }
    }
    return lines;
}

// The smallest size and whether every run is bold, of a document's texts.
std::pair<double, bool> runsOf(const QTextDocument &doc)
{
    double least = pixelsOf(doc.defaultFont());
    bool bold = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || f.text().trimmed().isEmpty())
                continue;
            const QFont font = f.charFormat().font().resolve(doc.defaultFont());
            least = std::min(least, pixelsOf(font));
            bold = bold && font.bold();
        }
    }
    return {least, bold};
}

// The colours a document's runs ask for.
QList<QColor> inksOf(const QTextDocument &doc)
{
    QList<QColor> inks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(QTextFormat::ForegroundBrush) && !inks.contains(format.foreground().color()))
                inks.append(format.foreground().color());
        }
    }
    return inks;
}

// The colours a widget draws its texts in, by its palette in its state.
QList<QColor> paletteInks(const QWidget *w)
{
    const QPalette::ColorGroup group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
    QList<QColor> inks;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::HighlightedText, QPalette::BrightText, QPalette::Link,
                                     QPalette::LinkVisited, QPalette::PlaceholderText})
        if (!inks.contains(w->palette().color(group, role)))
            inks.append(w->palette().color(group, role));
    return inks;
}

// What widgets stacked above it hide of a widget, in its window's coordinates.
QRegion coveredAbove(const QWidget *w)
{
    QRegion covered;
    for (const QWidget *a = w; a && !a->isWindow(); a = a->parentWidget()) {
        const QObjectList &siblings = a->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(a)) + 1; i < siblings.size(); ++i)
            if (const auto *above = qobject_cast<const QWidget *>(siblings[i]))
                covered += WidgetCover::CoverOf(above);
    }
    return covered;
}

// The colour most of the area shows: pixels grouped by the upper five bits
// of each channel, then the commonest colour of the largest group; a tie goes
// to the one seen first.
QColor modeOf(const QImage &picture, const QRegion &area)
{
    const auto keyOf = [](QRgb c) -> quint32 {
        return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
    };
    qsizetype pixels = 0;
    for (const QRect &r : area)
        pixels += qsizetype(r.width()) * r.height();
    if (pixels == 0)
        return {};
    // One pass, counted in tables kept from call to call (every cell of every
    // text asks) and left empty again: one of every group, and an open
    // addressed one of the colours seen, at least twice the pixels.
    static std::vector<int> perGroup(1u << 15, 0);
    static std::vector<QRgb> colourAt;
    static std::vector<int> countAt;
    std::size_t tableSize = 64;
    while (tableSize < std::size_t(2 * pixels))
        tableSize <<= 1;
    if (countAt.size() < tableSize) {
        colourAt.resize(tableSize);
        countAt.resize(tableSize, 0);
    }
    static std::vector<quint32> groups;      // in the order first seen
    static std::vector<std::size_t> colours; // where they are counted, in the order first seen
    groups.clear();
    colours.clear();
    for (const QRect &r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb c = line[x] | 0xFF000000u;
                const quint32 key = keyOf(c);
                if (perGroup[key]++ == 0)
                    groups.push_back(key);
                std::size_t i = (c * 2654435761u) & (tableSize - 1);
                while (countAt[i] != 0 && colourAt[i] != c)
                    i = (i + 1) & (tableSize - 1);
                if (countAt[i]++ == 0) {
                    colourAt[i] = c;
                    colours.push_back(i);
                }
            }
        }
    }
    quint32 group = groups.front();
    for (quint32 k : groups)
        if (perGroup[k] > perGroup[group])
            group = k;
    for (quint32 k : groups)
        perGroup[k] = 0;
    QRgb best = 0;
    int bestCount = 0;
    for (std::size_t i : colours) {
        if (keyOf(colourAt[i]) == group && countAt[i] > bestCount) {
            best = colourAt[i];
            bestCount = countAt[i];
        }
        countAt[i] = 0;
    }
    return QColor::fromRgb(best);
}

bool standsOut(QRgb pixel, const QColor &ground)
{
    return qAbs(qRed(pixel) - ground.red()) > INK_TOLERANCE || qAbs(qGreen(pixel) - ground.green()) > INK_TOLERANCE
        || qAbs(qBlue(pixel) - ground.blue()) > INK_TOLERANCE;
}

// The colour of `inks` that `pixel` is a mix of with `ground`, covering at
// least half of the pixel.
std::optional<QColor> inkBehind(const QColor &pixel, const QColor &ground, const QList<QColor> &inks)
{
    constexpr double LEAST_COVER = 0.5;
    constexpr double NEAR = 6; // levels a channel may stray from the mix
    std::optional<QColor> found;
    double nearest = NEAR;
    for (const QColor &ink : inks) {
        const double e[3] = {double(ink.red() - ground.red()), double(ink.green() - ground.green()),
                             double(ink.blue() - ground.blue())};
        const double d[3] = {double(pixel.red() - ground.red()), double(pixel.green() - ground.green()),
                             double(pixel.blue() - ground.blue())};
        const double length = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
        if (length < 1)
            continue;
        const double cover = (d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / length;
        if (cover < LEAST_COVER || cover > 1.05)
            continue;
        double stray = 0;
        for (int i = 0; i < 3; ++i)
            stray = std::max(stray, std::abs(d[i] - cover * e[i]));
        if (stray <= nearest) {
            nearest = stray;
            found = ink;
        }
    }
    return found;
}

// Spans of `length` from `from` to `to` a step apart, the last one ending at `to`.
QList<std::pair<int, int>> spans(int from, int to, int length, int step)
{
    QList<std::pair<int, int>> list;
    if (to - from + 1 <= length + step / 2) {
        list.append({from, to});
        return list;
    }
    for (int a = from; a + length - 1 < to; a += step)
        list.append({a, a + length - 1});
    list.append({to - length + 1, to});
    return list;
}

class Walker
{
public:
    QList<Text> texts;

    void walk(const QWidget *top)
    {
        WidgetCover::ForEachShown(top, [this](const QWidget *w) {
            inspect(w);
            if (auto *combo = qobject_cast<const QComboBox *>(w)) {
                if (combo->isEditable() && combo->lineEdit())
                    inspectLineEdit(combo->lineEdit());
                return false;
            }
            if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
                if (auto *edit = spin->findChild<const QLineEdit *>(); edit && edit->isVisible())
                    inspectLineEdit(edit);
                return false;
            }
            return true;
        });
    }

private:
    void inspect(const QWidget *w)
    {
        // A painted text is drawn in a font of the painter's choosing, not
        // the widget's: its size is not told, so it is judged as normal text.
        if (auto *painted = dynamic_cast<const PaintedTexts *>(w)) {
            for (const PaintedTexts::Text &t : painted->paintedTexts())
                if (!t.text.trimmed().isEmpty())
                    texts.append({w, w, t.text, {t.drawn.toAlignedRect()}, w->font(), 0, false});
        }
        if (auto *label = qobject_cast<const QLabel *>(w))
            inspectLabel(label);
        else if (auto *box = qobject_cast<const QCheckBox *>(w))
            inspectCheck(box, QStyle::SE_CheckBoxContents);
        else if (auto *radio = qobject_cast<const QRadioButton *>(w))
            inspectCheck(radio, QStyle::SE_RadioButtonContents);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            inspectButton(button);
        else if (auto *combo = qobject_cast<const QComboBox *>(w))
            inspectCombo(combo);
        else if (auto *edit = qobject_cast<const QLineEdit *>(w))
            inspectLineEdit(edit);
        else if (auto *group = qobject_cast<const QGroupBox *>(w))
            inspectGroup(group);
        else if (auto *textEdit = qobject_cast<const QTextEdit *>(w))
            inspectTextEdit(textEdit);
        else if (auto *bar = qobject_cast<const QMenuBar *>(w))
            inspectMenuBar(bar);
        else if (auto *view = qobject_cast<const QAbstractItemView *>(w))
            inspectItemView(view);
    }

    void inspectLabel(const QLabel *label)
    {
        const QString text = label->text();
        if (text.trimmed().isEmpty() || !label->pixmap().isNull())
            return;
        const int m = label->margin();
        QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        // A framed label without an indent of its own keeps half an x from
        // the sides its text is aligned to.
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(u'x') / 2 - m;
        if (indent > 0) {
            const Qt::Alignment a = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
            room.adjust(a & Qt::AlignLeft ? indent : 0, a & Qt::AlignTop ? indent : 0,
                        a & Qt::AlignRight ? -indent : 0, a & Qt::AlignBottom ? -indent : 0);
        }
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (!rich && !label->wordWrap() && !text.contains(u'\n')) {
            texts.append(oneLine(label, text, room, label->alignment(), label->font()));
            return;
        }
        // Laid out as the label lays it out: the document in the room.
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(label->font());
        QTextOption option = doc.defaultTextOption();
        option.setAlignment(label->alignment() & Qt::AlignHorizontal_Mask);
        option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        doc.setDefaultTextOption(option);
        if (rich)
            doc.setHtml(text);
        else
            doc.setPlainText(text);
        if (doc.toPlainText().trimmed().isEmpty())
            return;
        doc.setTextWidth(label->wordWrap() ? room.width() : doc.idealWidth());
        const QSize size(qCeil(doc.textWidth()), qCeil(doc.size().height()));
        const QRect at = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, room);
        const auto [least, bold] = runsOf(doc);
        texts.append({label, label, doc.toPlainText().simplified(), linesOf(doc, at.topLeft()), label->font(), least,
                      bold, {}, inksOf(doc)});
    }

    static QStyleOptionButton buttonOption(const QAbstractButton *b)
    {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (auto *push = qobject_cast<const QPushButton *>(b); push && push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        return opt;
    }

    void inspectButton(const QAbstractButton *b)
    {
        if (b->text().trimmed().isEmpty())
            return;
        const QStyleOptionButton opt = buttonOption(b);
        const bool stock = b->metaObject() == &QPushButton::staticMetaObject;
        const QRect room = stock ? b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b) : b->rect();
        texts.append(oneLine(b, b->text(), room, Qt::AlignCenter, b->font()));
    }

    void inspectCheck(const QAbstractButton *b, QStyle::SubElement contents)
    {
        if (b->text().trimmed().isEmpty())
            return;
        const QStyleOptionButton opt = buttonOption(b);
        const QRect room = b->style()->subElementRect(contents, &opt, b);
        texts.append(oneLine(b, b->text(), room, Qt::AlignLeft | Qt::AlignVCenter, b->font()));
    }

    void inspectCombo(const QComboBox *c)
    {
        if (c->currentText().trimmed().isEmpty() || c->isEditable())
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.frame = c->hasFrame();
        const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        texts.append(oneLine(c, c->currentText(), room, Qt::AlignLeft | Qt::AlignVCenter, c->font()));
    }

    void inspectLineEdit(const QLineEdit *e)
    {
        const QString text = e->displayText();
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->contentsRect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                               .marginsRemoved(e->textMargins())
                               .adjusted(2, 1, -2, -1);
        Text t = oneLine(e, text, room, QStyle::visualAlignment(e->layoutDirection(), e->alignment()), e->font());
        // The value of a spin box or combo box is named, and judged enabled
        // or not, by it.
        if (qobject_cast<const QAbstractSpinBox *>(e->parentWidget())
            || qobject_cast<const QComboBox *>(e->parentWidget()))
            t.control = e->parentWidget();
        // The cursor of the field being typed in is drawn in a colour of its own.
        if (e->hasFocus()) {
            const QFontMetrics fm(e->font());
            const QRect line = QStyle::alignedRect(e->layoutDirection(), e->alignment(),
                                                   QSize(fm.horizontalAdvance(text), fm.height()), room);
            const int x = line.left() + fm.horizontalAdvance(text.left(e->cursorPosition()));
            t.notText = QRegion(x - 2, room.top(), 5, room.height());
        }
        texts.append(t);
    }

    void inspectGroup(const QGroupBox *g)
    {
        if (g->title().trimmed().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        texts.append(oneLine(g, g->title(), label, Qt::AlignLeft | Qt::AlignVCenter, g->font()));
    }

    void inspectTextEdit(const QTextEdit *e)
    {
        const QTextDocument *doc = e->document();
        if (doc->toPlainText().trimmed().isEmpty())
            return;
        // Drawn by the viewport, which lies over the text edit's own face,
        // scrolled by the bars.
        const QWidget *view = e->viewport();
        const QPoint scrolled(-e->horizontalScrollBar()->value(), -e->verticalScrollBar()->value());
        QList<QRect> lines;
        for (const QRect &line : linesOf(*doc, scrolled))
            if (line.intersects(view->rect()))
                lines.append(line);
        const auto [least, bold] = runsOf(*doc);
        texts.append({view, e, doc->toPlainText().left(40).simplified(), lines, e->font(), least, bold, {},
                      inksOf(*doc)});
    }

    // The rows in view of a list (a combo box's popup), each in the colours
    // of its state, the current one in the selection's.
    void inspectItemView(const QAbstractItemView *view)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        const QWidget *port = view->viewport();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            const QRect item = view->visualRect(index);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty() || !item.intersects(port->rect()))
                continue;
            QFont font = view->font();
            if (const QVariant f = index.data(Qt::FontRole); f.canConvert<QFont>())
                font = f.value<QFont>().resolve(view->font());
            // Where the style puts an item's text: after its icon, if any.
            QStyleOptionViewItem opt;
            opt.initFrom(view);
            opt.rect = item;
            opt.font = font;
            opt.text = text;
            opt.features = QStyleOptionViewItem::HasDisplay;
            opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            if (const QVariant a = index.data(Qt::TextAlignmentRole); a.isValid())
                opt.displayAlignment = Qt::Alignment(a.toInt());
            const QVariant decoration = index.data(Qt::DecorationRole);
            if (decoration.isValid() && !decoration.isNull()) {
                opt.features |= QStyleOptionViewItem::HasDecoration;
                const int side = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
                opt.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(side, side);
            }
            const QRect room = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
            Text t = oneLine(port, text, room, opt.displayAlignment, font);
            t.control = view;
            texts.append(t);
        }
    }

    void inspectMenuBar(const QMenuBar *bar)
    {
        for (QAction *a : bar->actions()) {
            if (!a->isVisible() || a->text().isEmpty())
                continue;
            texts.append(oneLine(bar, a->text(), bar->actionGeometry(a), Qt::AlignCenter, bar->font()));
        }
    }
};

QString colourName(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

} // namespace

Reading Read(const QImage &source, const QRect &box, int em, const QRegion &ground, const QList<QColor> &inks)
{
    Reading reading;
    const QImage picture = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    const QRect glyphs = box.intersected(picture.rect());
    const QRegion inked = ground.intersected(glyphs);
    if (inked.isEmpty())
        return reading;
    em = std::max(em, 4);
    // Each small cell of the box has its own ground, the commonest colour a
    // little around it: a text may cross from one ground into another, or lie
    // on a shaded one.
    const int cellWidth = std::max(2, em / 4);
    constexpr int CELL_HEIGHT = 2;
    const int reach = std::max(2, em / 2);
    constexpr int REACH_DOWN = 2;
    const int columns = (glyphs.width() + cellWidth - 1) / cellWidth;
    QList<QColor> grounds;
    for (int y = glyphs.top(); y <= glyphs.bottom(); y += CELL_HEIGHT) {
        for (int x = glyphs.left(); x <= glyphs.right(); x += cellWidth) {
            const QRect around = QRect(x - reach, y - REACH_DOWN, cellWidth + 2 * reach, CELL_HEIGHT + 2 * REACH_DOWN)
                                     .intersected(picture.rect());
            QRegion area = ground.intersected(around);
            if (area.isEmpty())
                area = around;
            grounds.append(modeOf(picture, area));
        }
    }
    const auto groundAt = [&](int x, int y) {
        return grounds[((y - glyphs.top()) / CELL_HEIGHT) * columns + (x - glyphs.left()) / cellWidth];
    };

    // Windows of about two letters across: every one that holds glyphs is
    // judged by its best pixel, the text by its weakest window.
    const QList<std::pair<int, int>> across = spans(glyphs.left(), glyphs.right(), 2 * em, em);
    const QList<std::pair<int, int>> down = spans(glyphs.top(), glyphs.bottom(), 2 * em, em);
    bool first = true;
    for (const auto &[left, right] : across) {
        for (const auto &[top, bottom] : down) {
            const QRegion window = inked.intersected(QRect(QPoint(left, top), QPoint(right, bottom)));
            double best = 0;
            QColor bestText, bestGround;
            for (const QRect &r : window) {
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
                    for (int x = r.left(); x <= r.right(); ++x) {
                        const QColor g = groundAt(x, y);
                        if (!standsOut(line[x], g))
                            continue;
                        const QColor c = QColor::fromRgb(line[x]);
                        const double ratio = Contrast::Ratio(c, g);
                        if (ratio > best) {
                            best = ratio;
                            bestText = c;
                            bestGround = g;
                        }
                    }
                }
            }
            if (best == 0)
                continue;
            // Thin strokes of small text cover no pixel whole: where the best
            // pixel lies on the way from the ground to a colour the text is
            // drawn in, that colour is the text's.
            if (const std::optional<QColor> ink = inkBehind(bestText, bestGround, inks)) {
                bestText = *ink;
                best = Contrast::Ratio(*ink, bestGround);
            }
            if (first || best < reading.ratio) {
                reading.ratio = best;
                reading.text = bestText;
                reading.ground = bestGround;
                first = false;
            }
            reading.inked = true;
        }
    }
    if (!reading.inked)
        reading.ground = grounds.isEmpty() ? QColor() : grounds.first();
    return reading;
}

QList<LayoutCheck::Finding> Check(const QWidget *top)
{
    if (!top || !top->isVisible())
        return {};
    return Check(top, top->window()->grab().toImage());
}

QList<LayoutCheck::Finding> Check(const QWidget *top, const QImage &windowPicture)
{
    QList<LayoutCheck::Finding> findings;
    if (!top || !top->isVisible())
        return findings;
    const QWidget *window = top->window();
    const QImage picture = windowPicture.convertToFormat(QImage::Format_RGB32);
    Walker walker;
    walker.walk(top);
    for (const Text &t : std::as_const(walker.texts)) {
        const QWidget *control = t.control;
        const QPoint at = t.owner->mapTo(window, QPoint());
        const QRegion visible = t.owner->visibleRegion().translated(at).subtracted(coveredAbove(t.owner));
        const QRegion shown = visible.subtracted(t.notText.translated(at));
        const bool disabled = !control->isEnabled();
        const double least = disabled ? Contrast::DISABLED_TEXT
            : Contrast::IsLargeText(t.leastPixels, t.bold) ? Contrast::LARGE_TEXT
                                                          : Contrast::NORMAL_TEXT;
        const int em = QFontMetrics(t.font).height();
        QList<QColor> inks = t.inks + paletteInks(t.owner);
        if (t.control != t.owner)
            inks += paletteInks(t.control);
        // The weakest line counts.
        std::optional<Reading> worst;
        for (const QRect &line : t.lines) {
            const QRect box = line.translated(at);
            // A line cut by an edge shows only part of its glyphs; scrolled
            // into view it is judged whole.
            const QRect seen = visible.intersected(box).boundingRect();
            if (seen.height() < box.height() - 1 || seen.width() < std::min(box.width() - 1, 2 * em))
                continue;
            const Reading r = Read(picture, box, em, shown, inks);
            if (!worst || !r.inked || (worst->inked && r.ratio < worst->ratio))
                worst = r;
            if (!r.inked)
                break;
        }
        if (!worst)
            continue;
        const QString what = LayoutCheck::PathOf(control);
        if (!worst->inked) {
            findings.append({what, t.text, QStringLiteral("cannot be told from its ground %1, needs %2:1")
                                               .arg(colourName(worst->ground))
                                               .arg(least, 0, 'f', 1)});
        } else if (worst->ratio < least) {
            findings.append({what, t.text,
                             QStringLiteral("contrast %1:1 (%2 on %3), needs %4:1%5")
                                 .arg(worst->ratio, 0, 'f', 2)
                                 .arg(colourName(worst->text), colourName(worst->ground))
                                 .arg(least, 0, 'f', 1)
                                 .arg(disabled ? QStringLiteral(" as a disabled control") : QString())});
        }
    }
    return findings;
}

} // namespace ContrastCheck
