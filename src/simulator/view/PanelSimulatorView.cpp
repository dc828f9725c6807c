#include "simulator/view/PanelSimulatorView.h"
#include "simulator/view/SimTonePlayer.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QTextLayout>
#include <QTextOption>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "controls/AppFonts.h"
#include "simulator/engine/PanelSimulator.h"
#include "simulator/rules/SimMapPictures.h"
#include "simulator/rules/SimPowerCurves.h"

namespace {

using G = SimPanelGeometry;

// The panel picture: body, help panel, keys and lamps in drawing units.
const QRectF BODY(8, 8, 372, 344);
const QRectF BEZEL(52, 30, 284, 106);
const QRectF HELP_PANEL(392, 8, 360, 344);
const QRectF HELP_TEXT(406, 52, 322, 286);
const QRectF HELP_TRACK(736, 52, 8, 286);
// What a change of the lamps repaints.
const QRectF LAMPS(144, 140, 100, 28);
// Key caps with their shadow.
constexpr double KEY_MARGIN = 3;

struct KeyShape
{
    SimKey key;
    QRectF area;
};

const KeyShape KEYS[] = {
    {SimKey::SoftLeft, QRectF(66, 144, 60, 20)},
    {SimKey::SoftRight, QRectF(262, 144, 60, 20)},
    {SimKey::Up, QRectF(170, 184, 48, 28)},
    {SimKey::ArrowLeft, QRectF(110, 218, 54, 30)},
    {SimKey::Enter, QRectF(170, 218, 48, 30)},
    {SimKey::ArrowRight, QRectF(224, 218, 54, 30)},
    {SimKey::Down, QRectF(170, 254, 48, 28)},
    {SimKey::MainMenu, QRectF(36, 298, 96, 30)},
    {SimKey::Status, QRectF(256, 298, 96, 30)},
};

// The name plate's two texts.
struct PlateText
{
    const char *text;
    QRectF room;
    Qt::Alignment align;
    double size;
    bool bold;
    double spacing;
    QColor colour;
};

const PlateText NAME_PLATE[] = {
    {"VANTREL", QRectF(36, 11, 160, 18), Qt::AlignLeft | Qt::AlignVCenter, 13, true, 2.5, QColor(0xdc, 0xde, 0xe2)},
    {"CHARGE CONTROLLER", QRectF(180, 11, 172, 18), Qt::AlignRight | Qt::AlignVCenter, 8.5, false, 1.2,
     QColor(0xc0, 0xc5, 0xcc)},
};

QFont plateFont(const PlateText &plate)
{
    QFont font = AppFonts::Panel(plate.size, plate.bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, plate.spacing);
    return font;
}

// What a key's cap says; the arrows and soft keys show a sign instead.
QString keyCaption(SimKey key)
{
    switch (key) {
    case SimKey::Enter: return QStringLiteral("ENTER");
    case SimKey::Status: return QStringLiteral("STATUS");
    case SimKey::MainMenu: return QStringLiteral("MAIN MENU");
    default: return {};
    }
}

struct Lamp
{
    const QString *name;
    QPointF centre;
    QColor colour;
};

// The glass unlit is light enough for the ink to read at 4.5:1 with the
// backlight off; lit, it reads at more than 12:1.
const QColor LCD_UNLIT(0x8a, 0x98, 0x78);
const QColor LCD_BACKLIGHT(0xc6, 0xf0, 0x5a);
const QColor LCD_INK(0x15, 0x20, 0x0e);

double shownAlpha(double alpha)
{
    // A level not yet stored shows dark.
    return std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
}

QFont makeLcdFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(100);
    // Scale so that one character takes one column of the LCD grid.
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    font.setPixelSize(std::max(1, int(std::floor(100 * G::COLUMN_WIDTH / advance))));
    font.setBold(true);
    return font;
}

const QFont &lcdFont()
{
    return PanelSimulatorView::displayFont();
}

// The application's face at a size in drawing units.
QFont panelFont(double pixelSize, bool bold = false)
{
    return AppFonts::Panel(pixelSize, bold);
}

Qt::Alignment alignmentOf(SimAlign align)
{
    switch (align) {
    case SimAlign::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case SimAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case SimAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void drawKeyCap(QPainter &p, const QRectF &area, bool down, bool hover, const QColor &base)
{
    const QRectF cap = down ? area.translated(0, 1.2) : area;
    // Drop shadow, then the cap with a soft top light.
    if (!down) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawRoundedRect(area.translated(0, 2.2), 6, 6);
    }
    QLinearGradient face(cap.topLeft(), cap.bottomLeft());
    const QColor top = down ? base.darker(125) : (hover ? base.lighter(118) : base.lighter(108));
    face.setColorAt(0, top);
    face.setColorAt(1, down ? base.darker(150) : base.darker(125));
    p.setBrush(face);
    p.setPen(QPen(QColor(0, 0, 0, 150), 0.8));
    p.drawRoundedRect(cap, 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, down ? 20 : 55), 0.8));
    p.drawLine(cap.topLeft() + QPointF(6, 1.2), cap.topRight() + QPointF(-6, 1.2));
}

// A location map's picture at its clip's place: the graticule, then the
// land, the map's own region drawn stronger.
void drawMapPicture(QPainter &p, const QPointF &at, const QString &name)
{
    const SimMapPictures::Picture &picture = SimMapPictures::picture(name);
    p.save();
    p.translate(at);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(LCD_INK.red(), LCD_INK.green(), LCD_INK.blue(), 60), 0.6, Qt::DotLine));
    p.drawLines(picture.graticule);
    for (const SimMapPictures::Land &land : picture.land) {
        p.setPen(QPen(LCD_INK, land.ownRegion ? 1.0 : 0.7));
        p.setBrush(QColor(LCD_INK.red(), LCD_INK.green(), LCD_INK.blue(), land.ownRegion ? 90 : 40));
        p.drawPolygon(land.outline);
    }
    p.restore();
}

// One frame of the status animation: a day over the array and the bank,
// the sun crossing the sky while charge flows from the panel into the
// battery, then the moon crossing it while the battery gives some back.
struct StatusFrame
{
    static constexpr int DAY = 115, CYCLE = 229;
    static constexpr double HORIZON = G::LCD_TOP + 62;
    static constexpr double DOT = 1.8;
    static inline const QPointF FOOT{G::LCD_LEFT + 126, HORIZON};
    static inline const QRectF BATTERY{G::LCD_LEFT + 196, G::LCD_TOP + 18, 40, 24};

    bool day;
    double phase; // 0 to 1 through the day or the night
    QPointF body; // the sun or the moon
    double level; // of the bank, 0 to 1
    std::array<QPointF, 3> dots;

    explicit StatusFrame(int frame)
    {
        const int f = ((frame % CYCLE) + CYCLE) % CYCLE;
        day = f < DAY;
        phase = day ? f / double(DAY) : (f - DAY) / double(CYCLE - DAY);
        const QPointF centre(G::LCD_LEFT + 52, HORIZON);
        const double angle = std::numbers::pi * (1 - phase);
        body = centre + QPointF(40 * std::cos(angle), -40 * std::sin(angle));
        level = day ? 0.35 + 0.55 * phase : 0.9 - 0.25 * phase;
        for (int dot = 0; dot < 3; ++dot) {
            const double t = std::fmod((day ? f : CYCLE - f) / 20.0 + dot / 3.0, 1.0);
            dots[std::size_t(dot)] = wireFrom() + (wireTo() - wireFrom()) * t;
        }
    }

    QRectF fill() const
    {
        return {BATTERY.left() + 2, BATTERY.top() + 2, (BATTERY.width() - 4) * level, BATTERY.height() - 4};
    }
    static QPolygonF panel()
    {
        return QPolygonF{FOOT + QPointF(-22, -10), FOOT + QPointF(14, -10), FOOT + QPointF(22, -24),
                         FOOT + QPointF(-14, -24)};
    }
    static QPointF wireFrom() { return panel()[2] + QPointF(4, 0); }
    static QPointF wireTo() { return {BATTERY.left() - 4, BATTERY.center().y()}; }
};

} // namespace

const QFont &PanelSimulatorView::displayFont()
{
    static const QFont font = makeLcdFont();
    return font;
}

QList<PanelSimulatorView::DrawnLine> PanelSimulatorView::drawnLines(const SimArtText &text)
{
    QList<DrawnLine> drawn;
    if (text.text.isEmpty())
        return drawn;
    const QFontMetricsF metrics(lcdFont());
    // A field of several rows shows a line of its text in each.
    const int rows = std::max(1, int(std::lround(text.rect.height() / G::ROW_HEIGHT)));
    QRectF row(text.rect.topLeft(), QSizeF(text.rect.width(), text.rect.height() / rows));
    for (const QString &line : simShownLines(text.text, rows)) {
        const double width = metrics.horizontalAdvance(line);
        double left = row.left();
        if (text.align == SimAlign::Right)
            left = row.right() - width;
        else if (text.align == SimAlign::Centre)
            left = row.left() + (row.width() - width) / 2;
        // Centred on the row as drawText places a single line.
        const double baseline = row.top() + (row.height() - metrics.height()) / 2 + metrics.ascent();
        const QRectF advance(left, baseline - metrics.ascent(), width, metrics.height());
        const QRectF ink = metrics.tightBoundingRect(line).translated(left, baseline);
        drawn.append({line, row, advance, ink});
        row.translate(0, row.height());
    }
    return drawn;
}

PanelSimulatorView::PanelSimulatorView(PanelSimulator *simulator, QWidget *parent)
    : QWidget(parent)
    , _sim(simulator)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted, the ground around the panel too: nothing under
    // the view is painted again when a few cells change.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (_sim) {
        connect(_sim, &PanelSimulator::displayChanged, this, &PanelSimulatorView::updateParts);
        connect(_sim, &PanelSimulator::soundRequested, new SimTonePlayer(this), &SimTonePlayer::play);
    }
}

void PanelSimulatorView::updatePanel(const QRectF &area)
{
    if (isVisible() && !area.isEmpty())
        update(panelTransform().mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void PanelSimulatorView::updateKey(std::optional<SimKey> key)
{
    if (key)
        updatePanel(keyArea(*key).adjusted(-KEY_MARGIN, -KEY_MARGIN, KEY_MARGIN, KEY_MARGIN));
}

void PanelSimulatorView::updateParts(unsigned parts)
{
    if (!isVisible() || !_sim)
        return;
    if (parts & SimChange::Lcd) {
        _lcdUnder = _lcdOver = QPixmap(); // drawn again with what changed
        updatePanel(BEZEL);
    } else if (parts & SimChange::Backdrop)
        update(_movingShown | movingCells());
    if (parts & SimChange::Lamps)
        updatePanel(LAMPS);
    if (parts & SimChange::Help)
        updatePanel(HELP_PANEL);
    if (parts & SimChange::Popups) {
        QRectF area = _popupArea;
        for (const SimPopup &popup : _sim->display().popups)
            area |= QRectF(popup.centre - QPointF(76, 21), QSizeF(152, 42));
        updatePanel(area);
    }
}

QRegion PanelSimulatorView::cellsOf(const QRectF &area) const
{
    const auto snap = [](double at, double origin, double pitch, double (*round)(double)) {
        return origin + round((at - origin) / pitch) * pitch;
    };
    const QRectF cells = QRectF(QPointF(snap(area.left(), G::TEXT_LEFT, G::COLUMN_WIDTH, std::floor),
                                        snap(area.top(), G::TEXT_TOP, G::ROW_HEIGHT, std::floor)),
                                QPointF(snap(area.right(), G::TEXT_LEFT, G::COLUMN_WIDTH, std::ceil),
                                        snap(area.bottom(), G::TEXT_TOP, G::ROW_HEIGHT, std::ceil)))
                             .intersected(G::lcdRect());
    if (cells.isEmpty())
        return {};
    return panelTransform().mapRect(cells).toAlignedRect().adjusted(-1, -1, 1, 1);
}

QRegion PanelSimulatorView::movingCells() const
{
    if (!_sim)
        return {};
    const SimDisplay &display = _sim->display();
    const MovingCells key{display.backdrop(), _sim->currentScreen() - display.artOwner(), size(), {}};
    if (_movingCells.backdrop != key.backdrop || _movingCells.frame != key.frame || _movingCells.size != key.size) {
        _movingCells = key;
        for (const QRectF &part : movingParts(key.backdrop, key.frame))
            _movingCells.cells |= cellsOf(part);
    }
    return _movingCells.cells;
}

QSize PanelSimulatorView::sizeHint() const
{
    return QSize(int(G::WIDTH), int(G::HEIGHT));
}

int PanelSimulatorView::heightForWidth(int width) const
{
    return int(std::lround(width * G::HEIGHT / G::WIDTH));
}

QRectF PanelSimulatorView::keyArea(SimKey key)
{
    for (const KeyShape &shape : KEYS) {
        if (shape.key == key)
            return shape.area;
    }
    return {};
}

QTransform PanelSimulatorView::panelTransform() const
{
    const double scale = std::min(width() / G::WIDTH, height() / G::HEIGHT);
    const double dx = (width() - G::WIDTH * scale) / 2;
    const double dy = (height() - G::HEIGHT * scale) / 2;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

QRectF PanelSimulatorView::keyRect(SimKey key) const
{
    return panelTransform().mapRect(keyArea(key));
}

QPointF PanelSimulatorView::toWidget(const QPointF &panelPoint) const
{
    return panelTransform().map(panelPoint);
}

std::optional<SimKey> PanelSimulatorView::keyAt(const QPointF &widgetPoint) const
{
    const QPointF point = panelTransform().inverted().map(widgetPoint);
    for (const KeyShape &shape : KEYS) {
        if (shape.area.contains(point))
            return shape.key;
    }
    return std::nullopt;
}

QList<PaintedTexts::Text> PanelSimulatorView::paintedTexts() const
{
    QList<PaintedTexts::Text> texts;
    const QTransform toWidget = panelTransform();
    const auto add = [&](const QString &text, const QRectF &drawn, const QRectF &room) {
        if (!text.isEmpty())
            texts.append({text, toWidget.mapRect(drawn), toWidget.mapRect(room)});
    };
    const auto placed = [&](const QFont &font, const QRectF &room, int flags, const QString &text) {
        add(text, QFontMetricsF(font).boundingRect(room, flags, text), room);
    };
    // The name plate and the keys' captions, as drawBody() and drawKeys() place them.
    for (const PlateText &plate : NAME_PLATE)
        placed(plateFont(plate), plate.room, int(plate.align), QLatin1String(plate.text));
    for (const KeyShape &shape : KEYS)
        placed(panelFont(8.5, true), shape.area, Qt::AlignCenter, keyCaption(shape.key));
    if (!_sim)
        return texts;

    // The display's texts, but where a popup hides them, and the popups'.
    QList<QRectF> popups;
    for (const SimPopup &popup : _sim->display().popups)
        popups.append(QRectF(popup.centre - QPointF(75, 20), QSizeF(150, 40)));
    for (const SimTextObject &text : _sim->display().screenTexts()) {
        for (const DrawnLine &line : drawnLines(text)) {
            // Where its glyphs go: across its advance, as high as their ink.
            const QRectF drawn(line.advance.left(), line.ink.top(), line.advance.width(), line.ink.height());
            if (std::ranges::none_of(popups, [&](const QRectF &box) { return box.intersects(drawn); }))
                add(line.text.trimmed().isEmpty() ? QString() : line.text, drawn, line.row);
        }
    }
    for (const QRectF &box : popups)
        placed(lcdFont(), box, Qt::AlignCenter, QStringLiteral("DATA SAVED"));

    // The help title, and the help text's lines wholly in view.
    placed(panelFont(helpPixels(12, 1.15), true), helpTitleRect(), Qt::AlignLeft | Qt::AlignVCenter,
           _sim->helpTitle());
    QTextLayout layout;
    layOutHelp(layout);
    const QString help = layout.text();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF drawn = QRectF(line.naturalTextRect()).translated(HELP_TEXT.topLeft() - QPointF(0, _helpOffset));
        if (HELP_TEXT.contains(drawn))
            add(help.mid(line.textStart(), line.textLength()).trimmed(), drawn, HELP_TEXT);
    }
    return texts;
}

// ---- Input ------------------------------------------------------------------

void PanelSimulatorView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_sim)
        return;
    const std::optional<SimKey> before = _hover;
    _down = keyAt(event->position());
    _hover = _down;
    if (_down)
        _sim->pointerPress(*_down);
    updateKey(before);
    updateKey(_down);
}

void PanelSimulatorView::mouseMoveEvent(QMouseEvent *event)
{
    if (!_sim)
        return;
    const std::optional<SimKey> over = keyAt(event->position());
    if (over == _hover)
        return;
    const std::optional<SimKey> left = _hover;
    _hover = over;
    if (left)
        _sim->pointerLeave(*left);
    updateKey(left);
    updateKey(over);
}

void PanelSimulatorView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_sim)
        return;
    // The pressed key gets the release wherever the button comes up.
    const std::optional<SimKey> over = keyAt(event->position());
    const std::optional<SimKey> down = std::exchange(_down, std::nullopt);
    if (over)
        _sim->pointerRelease(*over);
    else
        _sim->pointerReleaseOutside();
    updateKey(down);
    updateKey(over);
}

void PanelSimulatorView::leaveEvent(QEvent *)
{
    const std::optional<SimKey> left = std::exchange(_hover, std::nullopt);
    if (left && _sim)
        _sim->pointerLeave(*left);
    updateKey(left);
}

void PanelSimulatorView::keyPressEvent(QKeyEvent *event)
{
    if (!_sim || event->isAutoRepeat())
        return;
    _sim->keyboardInput(event->key(), SimInput::Press);
}

void PanelSimulatorView::keyReleaseEvent(QKeyEvent *event)
{
    if (!_sim || event->isAutoRepeat())
        return;
    _sim->keyboardInput(event->key(), SimInput::Release);
}

void PanelSimulatorView::wheelEvent(QWheelEvent *event)
{
    const QPointF point = panelTransform().inverted().map(event->position());
    if (!HELP_PANEL.contains(point))
        return;
    _helpOffset = std::clamp(_helpOffset - event->angleDelta().y() / 120.0 * 24, 0.0, _helpRange);
    updatePanel(HELP_PANEL);
}

// ---- Drawing ----------------------------------------------------------------

void PanelSimulatorView::resizeEvent(QResizeEvent *)
{
    _staticParts = QPixmap();
    _lcdUnder = _lcdOver = QPixmap();
    _sprites = {};
}

void PanelSimulatorView::changeEvent(QEvent *event)
{
    // The ground around the panel is the palette's.
    if (event->type() == QEvent::PaletteChange) {
        _staticParts = QPixmap();
        update();
    }
    QWidget::changeEvent(event);
}

void PanelSimulatorView::hideEvent(QHideEvent *)
{
    // A hidden view keeps no pictures: they are drawn again when it shows.
    _staticParts = QPixmap();
    _lcdUnder = _lcdOver = QPixmap();
    _sprites = {};
}

void PanelSimulatorView::drawStaticParts()
{
    const qreal ratio = devicePixelRatioF();
    _staticParts = QPixmap(size() * ratio);
    _staticParts.setDevicePixelRatio(ratio);
    _staticParts.fill(palette().color(QPalette::Window));
    QPainter p(&_staticParts);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setTransform(panelTransform());
    drawBody(p);
    // The help panel's page, a field of the application's palette.
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRoundedRect(HELP_PANEL, 8, 8);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.drawLine(QPointF(HELP_PANEL.left() + 10, 44), QPointF(HELP_PANEL.right() - 10, 44));
    p.end();
}

void PanelSimulatorView::paintEvent(QPaintEvent *event)
{
    if (_staticParts.isNull() || _staticParts.size() != size() * devicePixelRatioF())
        drawStaticParts();
    if (_sim)
        renderDisplayLayers();
    QPainter p(this);
    const QRect dirty = event->rect();
    // Each rectangle asked for on its own: a few cells cost a few cells. The
    // display's layers cover the glass's inside whole.
    const QRect glassInside =
        _sim ? panelTransform().mapRect(G::lcdRect()).toAlignedRect().adjusted(2, 2, -2, -2) : QRect();
    for (const QRect &rect : event->region().subtracted(glassInside))
        p.drawPixmap(rect, _staticParts, QRectF(QPointF(rect.topLeft()) * devicePixelRatioF(),
                                                QSizeF(rect.size()) * devicePixelRatioF()));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setTransform(panelTransform());
    // Only the parts that lie in the area asked for are drawn.
    const QRectF area = panelTransform().inverted().mapRect(QRectF(dirty)).adjusted(-1, -1, 1, 1);
    if (_sim && area.intersects(BEZEL)) {
        drawDisplay(p, event->region());
        // What this paint drew of the moving parts is now on the widget.
        _movingShown = _movingShown.subtracted(event->region()) | (movingCells() & event->region());
    }
    if (_sim && area.intersects(LAMPS))
        drawLamps(p);
    drawKeys(p, area);
    if (_sim) {
        drawPopups(p);
        if (area.intersects(HELP_PANEL))
            drawHelp(p);
    }
}

void PanelSimulatorView::drawBody(QPainter &p) const
{
    // Brushed dark enclosure with a lighter rim.
    QLinearGradient body(BODY.topLeft(), BODY.bottomLeft());
    body.setColorAt(0, QColor(0x4a, 0x4e, 0x55));
    body.setColorAt(0.08, QColor(0x3a, 0x3d, 0x43));
    body.setColorAt(1, QColor(0x1e, 0x20, 0x23));
    p.setPen(QPen(QColor(0x0c, 0x0d, 0x0e), 1.5));
    p.setBrush(body);
    p.drawRoundedRect(BODY, 14, 14);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(BODY.adjusted(3, 3, -3, -3), 11, 11);

    // Corner screws.
    for (const QPointF &c : {QPointF(22, 22), QPointF(366, 22), QPointF(22, 338), QPointF(366, 338)}) {
        QRadialGradient head(c - QPointF(1.2, 1.2), 5);
        head.setColorAt(0, QColor(0xb8, 0xbc, 0xc2));
        head.setColorAt(1, QColor(0x5a, 0x5e, 0x64));
        p.setPen(QPen(QColor(0x15, 0x16, 0x18), 0.8));
        p.setBrush(head);
        p.drawEllipse(c, 4.5, 4.5);
        p.setPen(QPen(QColor(0x2a, 0x2c, 0x30), 1));
        p.drawLine(c + QPointF(-2.8, 1.6), c + QPointF(2.8, -1.6));
    }

    // Name plate.
    for (const PlateText &plate : NAME_PLATE) {
        p.setPen(plate.colour);
        p.setFont(plateFont(plate));
        p.drawText(plate.room, plate.align, QLatin1String(plate.text));
    }

    // Display bezel, recessed.
    QLinearGradient bezel(BEZEL.topLeft(), BEZEL.bottomLeft());
    bezel.setColorAt(0, QColor(0x0c, 0x0c, 0x0d));
    bezel.setColorAt(1, QColor(0x24, 0x26, 0x29));
    p.setPen(QPen(QColor(0x5c, 0x60, 0x66), 1));
    p.setBrush(bezel);
    p.drawRoundedRect(BEZEL, 8, 8);
}

QColor PanelSimulatorView::glassTone() const
{
    const double lit = shownAlpha(_sim->alpha(SimDisplay::OVERLAY));
    return QColor::fromRgbF(float(LCD_UNLIT.redF() * (1 - lit) + LCD_BACKLIGHT.redF() * lit),
                            float(LCD_UNLIT.greenF() * (1 - lit) + LCD_BACKLIGHT.greenF() * lit),
                            float(LCD_UNLIT.blueF() * (1 - lit) + LCD_BACKLIGHT.blueF() * lit));
}

QRect PanelSimulatorView::displayLayerRect() const
{
    // The glass and the frame line around it.
    return panelTransform().mapRect(G::lcdRect()).toAlignedRect().adjusted(-3, -3, 3, 3);
}

void PanelSimulatorView::renderDisplayLayers()
{
    const QRect layer = displayLayerRect();
    const qreal ratio = devicePixelRatioF();
    if (!_lcdUnder.isNull() && _lcdUnder.size() == layer.size() * ratio)
        return;
    const QRectF glass = G::lcdRect();
    const auto begin = [&](QPixmap &pixmap, QPainter &p) {
        pixmap = QPixmap(layer.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        p.begin(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(-layer.topLeft());
        p.setTransform(panelTransform(), true);
        p.setClipRect(glass);
    };
    // Under whatever a backdrop moves: the glass lit by the backlight
    // overlay, and the still parts of the backdrop.
    QPainter under;
    begin(_lcdUnder, under);
    under.setPen(Qt::NoPen);
    under.setBrush(glassTone());
    under.drawRect(glass);
    if (_sim->display().backdrop() == SimBackdrop::StatusAnimation)
        drawStatusGround(under);
    under.end();
    // Over it: the screen's clips and texts, the glass's grid and sheen, and
    // the frame line.
    QPainter over;
    begin(_lcdOver, over);
    drawDisplayObjects(over);
    drawGlassGrid(over);
    over.setClipping(false);
    over.setPen(QPen(QColor(0, 0, 0, 180), 1.2));
    over.setBrush(Qt::NoBrush);
    over.drawRect(glass);
}

void PanelSimulatorView::drawDisplay(QPainter &p, const QRegion &dirty)
{
    const SimDisplay &display = _sim->display();
    const QRect layer = displayLayerRect();
    const QRegion dirtyLayer = dirty & layer;
    const auto blit = [&](const QPixmap &pixmap) {
        p.save();
        p.resetTransform();
        const qreal ratio = pixmap.devicePixelRatio();
        for (const QRect &rect : dirtyLayer)
            p.drawPixmap(rect, pixmap,
                         QRectF(QPointF(rect.topLeft() - layer.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
        p.restore();
    };
    blit(_lcdUnder);
    if (display.backdrop() != SimBackdrop::Lcd) {
        p.save();
        p.setClipRect(G::lcdRect(), Qt::IntersectClip);
        const int frame = _sim->currentScreen() - display.artOwner();
        if (display.backdrop() == SimBackdrop::LogoAnimation)
            drawLogo(p, frame);
        else
            drawStatusFrame(p, frame, dirty);
        p.restore();
    }
    blit(_lcdOver);
}

void PanelSimulatorView::drawDisplayObjects(QPainter &p) const
{
    const SimDisplay &display = _sim->display();
    const QRectF glass = G::lcdRect();
    for (const SimClipObject &clip : display.screenClips()) {
        const double alpha = shownAlpha(clip.alpha);
        if (alpha <= 0)
            continue;
        p.save();
        if (!clip.window.isEmpty())
            p.setClipRect(clip.window, Qt::IntersectClip);
        p.setOpacity(alpha);
        switch (clip.look) {
        case SimClipLook::Map:
            drawMapPicture(p, clip.rect.topLeft(), clip.picture);
            break;
        case SimClipLook::VerticalBar:
            p.setPen(Qt::NoPen);
            p.setBrush(LCD_INK);
            p.drawRect(QRectF(clip.rect.left(), glass.top(), G::BAR_THICKNESS, glass.height()));
            break;
        case SimClipLook::HorizontalBar:
            p.setPen(Qt::NoPen);
            p.setBrush(LCD_INK);
            p.drawRect(QRectF(glass.left(), clip.rect.top(), glass.width(), G::BAR_THICKNESS));
            break;
        case SimClipLook::Highlight:
            p.setPen(QPen(LCD_INK, 1.4));
            p.setBrush(QColor(LCD_INK.red(), LCD_INK.green(), LCD_INK.blue(), 40));
            p.drawRoundedRect(clip.rect, 2, 2);
            break;
        case SimClipLook::Picture:
            drawPowerCurve(p, clip);
            break;
        }
        p.restore();
    }

    // Over a map picture each text gets the lit glass behind it, so that no
    // coastline runs through a digit.
    const bool overMap = std::ranges::any_of(display.screenClips(), [](const SimClipObject &clip) {
        return clip.look == SimClipLook::Map && shownAlpha(clip.alpha) > 0;
    });
    const QColor tone = glassTone();
    p.setFont(lcdFont());
    p.setPen(LCD_INK);
    for (const SimTextObject &text : display.screenTexts()) {
        const int flags = int(alignmentOf(text.align)) | Qt::TextSingleLine;
        for (const DrawnLine &line : drawnLines(text)) {
            if (overMap)
                p.fillRect(line.advance.adjusted(-1, 0, 1, 0), tone);
            p.drawText(line.row, flags, line.text);
        }
    }
}

void PanelSimulatorView::drawGlassGrid(QPainter &g)
{
    // A faint pixel grid and the glass's sheen.
    const QRectF glass = G::lcdRect();
    g.setPen(QPen(QColor(0, 0, 0, 14), 0.4));
    for (double x = glass.left(); x < glass.right(); x += 2)
        g.drawLine(QPointF(x, glass.top()), QPointF(x, glass.bottom()));
    QLinearGradient sheen(glass.topLeft(), glass.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 34));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 6));
    sheen.setColorAt(0.46, QColor(255, 255, 255, 0));
    g.setPen(Qt::NoPen);
    g.setBrush(sheen);
    g.drawRect(glass);
}

void PanelSimulatorView::drawPowerCurve(QPainter &p, const SimArtClip &clip) const
{
    const SimPowerCurves::Picture picture = SimPowerCurves::picture(clip.picture, clip.rect.size());
    if (picture.isEmpty())
        return;
    p.save();
    p.translate(clip.rect.topLeft());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LCD_INK, 1));
    p.drawLines(picture.axes);
    p.setPen(QPen(LCD_INK, 1.4));
    p.drawPolyline(picture.line);
    p.setPen(Qt::NoPen);
    p.setBrush(LCD_INK);
    for (const QPointF &mark : picture.marks)
        p.drawEllipse(mark, 1.6, 1.6);
    for (const QRectF &bar : picture.bars)
        p.drawRect(bar);
    p.restore();
}

void PanelSimulatorView::drawLogo(QPainter &p, int frame) const
{
    // The logo: a sun rises over a horizon while the name is spelled out.
    const QRectF glass = G::lcdRect();
    const double progress = std::clamp(frame / 110.0, 0.0, 1.0);
    const QPointF sun(glass.left() + 42, glass.bottom() - 12 - 36 * std::sin(progress * std::numbers::pi / 2));
    p.setPen(QPen(LCD_INK, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(sun, 9, 9);
    for (int ray = 0; ray < 8; ++ray) {
        const double a = ray * std::numbers::pi / 4 + frame * 0.05;
        p.drawLine(sun + QPointF(12 * std::cos(a), 12 * std::sin(a)), sun + QPointF(16 * std::cos(a), 16 * std::sin(a)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(LCD_UNLIT.darker(110));
    p.drawRect(QRectF(glass.left(), glass.bottom() - 14, glass.width(), 14));
    p.setPen(QPen(LCD_INK, 1));
    p.drawLine(QPointF(glass.left(), glass.bottom() - 14), QPointF(glass.right(), glass.bottom() - 14));

    const QString name = QStringLiteral("VANTREL");
    const int letters = std::clamp(frame / 9, 0, int(name.size()));
    QFont font = lcdFont();
    font.setPixelSize(font.pixelSize() * 2);
    p.setFont(font);
    p.setPen(LCD_INK);
    p.drawText(QRectF(glass.left() + 80, glass.top() + 10, 170, 36), Qt::AlignLeft | Qt::AlignVCenter,
               name.left(letters));
    if (frame > 70) {
        p.setFont(lcdFont());
        p.drawText(QRectF(glass.left() + 80, glass.top() + 46, 170, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("SOLAR  WIND  HYDRO").left((frame - 70) / 2));
    }
}

void PanelSimulatorView::drawStatusGround(QPainter &p)
{
    const QRectF glass = G::lcdRect();
    p.setPen(QPen(LCD_INK, 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(glass.left() + 6, StatusFrame::HORIZON), QPointF(glass.left() + 150, StatusFrame::HORIZON));

    // The array: a tilted panel of cells on a post, at the end of the ground.
    const QPolygonF panel = StatusFrame::panel();
    p.setBrush(QColor(LCD_INK.red(), LCD_INK.green(), LCD_INK.blue(), 60));
    p.drawPolygon(panel);
    for (double t : {0.33, 0.66})
        p.drawLine(panel[0] + (panel[1] - panel[0]) * t, panel[3] + (panel[2] - panel[3]) * t);
    p.drawLine(StatusFrame::FOOT + QPointF(0, -10), StatusFrame::FOOT);

    // The bank's case and terminal, and the wire to it.
    const QRectF battery = StatusFrame::BATTERY;
    p.setBrush(Qt::NoBrush);
    p.drawRect(battery);
    p.setPen(Qt::NoPen);
    p.setBrush(LCD_INK);
    p.drawRect(QRectF(battery.right(), battery.center().y() - 4, 3, 8));
    p.setPen(QPen(LCD_INK, 0.8, Qt::DotLine));
    p.drawLine(StatusFrame::wireFrom(), StatusFrame::wireTo());
}

void PanelSimulatorView::drawStatusSprite(QPainter &p, StatusSprite sprite)
{
    switch (sprite) {
    case StatusSprite::Sun:
        p.setPen(QPen(LCD_INK, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), 5, 5);
        for (int ray = 0; ray < 8; ++ray) {
            const double a = ray * std::numbers::pi / 4;
            p.drawLine(QPointF(7 * std::cos(a), 7 * std::sin(a)), QPointF(10 * std::cos(a), 10 * std::sin(a)));
        }
        break;
    case StatusSprite::Moon: {
        // A crescent: the full moon less a shade over its upper right.
        QPainterPath moon;
        moon.addEllipse(QPointF(0, 0), 6, 6);
        QPainterPath shade;
        shade.addEllipse(QPointF(3, -2), 5.5, 5.5);
        p.setPen(Qt::NoPen);
        p.setBrush(LCD_INK);
        p.drawPath(moon.subtracted(shade));
        break;
    }
    case StatusSprite::Dot:
        p.setPen(Qt::NoPen);
        p.setBrush(LCD_INK);
        p.drawEllipse(QPointF(0, 0), StatusFrame::DOT, StatusFrame::DOT);
        break;
    }
}

void PanelSimulatorView::drawStatusFrame(QPainter &p, int frame, const QRegion &dirty)
{
    // What moves, each part only where it is repainted; the sun, the moon and
    // the dots as pictures drawn once for this size.
    const StatusFrame f(frame);
    const QList<QRectF> parts = movingParts(SimBackdrop::StatusAnimation, frame);
    const QTransform toWidget = panelTransform();
    const auto repainted = [&](qsizetype part) { return dirty.intersects(toWidget.mapRect(parts[part]).toAlignedRect()); };
    const auto stamp = [&](StatusSprite kind, const QPointF &centre) {
        QPixmap &sprite = _sprites[std::size_t(kind)];
        // Eleven units around the centre hold every sprite with its pen.
        constexpr double REACH = 11;
        const qreal ratio = devicePixelRatioF();
        const int side = int(std::ceil(2 * REACH * toWidget.m11())) + 2;
        if (sprite.isNull() || sprite.width() != int(side * ratio)) {
            sprite = QPixmap(QSize(side, side) * ratio);
            sprite.setDevicePixelRatio(ratio);
            sprite.fill(Qt::transparent);
            QPainter s(&sprite);
            s.setRenderHint(QPainter::Antialiasing);
            s.translate(side / 2.0, side / 2.0);
            s.scale(toWidget.m11(), toWidget.m22());
            drawStatusSprite(s, kind);
        }
        const QPointF at = toWidget.map(centre) - QPointF(side / 2.0, side / 2.0);
        p.save();
        p.resetTransform();
        p.drawPixmap(at.toPoint(), sprite);
        p.restore();
    };
    if (repainted(0))
        stamp(f.day ? StatusSprite::Sun : StatusSprite::Moon, f.body);
    // The bank, filling by day and giving back a little by night.
    if (repainted(1)) {
        p.setPen(Qt::NoPen);
        p.setBrush(LCD_INK);
        p.drawRect(f.fill());
    }
    // Charge moving along the wire: toward the bank by day, out of it by night.
    for (qsizetype dot = 0; dot < qsizetype(f.dots.size()); ++dot) {
        if (repainted(2 + dot))
            stamp(StatusSprite::Dot, f.dots[std::size_t(dot)]);
    }
}

QList<QRectF> PanelSimulatorView::movingParts(SimBackdrop backdrop, int frame)
{
    switch (backdrop) {
    case SimBackdrop::Lcd: return {};
    case SimBackdrop::LogoAnimation: return {G::lcdRect()}; // the name is spelled over all of it
    case SimBackdrop::StatusAnimation: break;
    }
    // What a frame of the status animation draws anew; the ground, the array,
    // the bank's case and the wire are the same in every frame.
    const StatusFrame f(frame);
    constexpr double PEN = 1;
    QList<QRectF> parts{QRectF(f.body, f.body).adjusted(-10 - PEN, -10 - PEN, 10 + PEN, 10 + PEN), f.fill()};
    for (const QPointF &dot : f.dots)
        parts.append(QRectF(dot, dot).adjusted(-StatusFrame::DOT - PEN, -StatusFrame::DOT - PEN,
                                               StatusFrame::DOT + PEN, StatusFrame::DOT + PEN));
    return parts;
}

void PanelSimulatorView::drawLamps(QPainter &p) const
{
    const Lamp lamps[] = {
        {&SimDisplay::RED_LAMP, QPointF(158, 154), QColor(0xff, 0x3b, 0x30)},
        {&SimDisplay::YELLOW_LAMP, QPointF(182, 154), QColor(0xff, 0xcc, 0x00)},
        {&SimDisplay::GREEN_LAMP, QPointF(206, 154), QColor(0x34, 0xd0, 0x59)},
        {&SimDisplay::YELLOW_ON_LAMP, QPointF(230, 154), QColor(0xff, 0x9f, 0x0a)},
    };
    for (const Lamp &lamp : lamps) {
        // The dark lens, then the light at the lamp's alpha with its glow.
        p.setPen(QPen(QColor(0x0a, 0x0a, 0x0a), 1));
        p.setBrush(lamp.colour.darker(420));
        p.drawEllipse(lamp.centre, 6.5, 6.5);
        const double alpha = shownAlpha(_sim->alpha(*lamp.name));
        if (alpha > 0) {
            p.setOpacity(alpha);
            QRadialGradient glow(lamp.centre, 13);
            QColor halo = lamp.colour;
            halo.setAlpha(110);
            glow.setColorAt(0, halo);
            glow.setColorAt(1, QColor(lamp.colour.red(), lamp.colour.green(), lamp.colour.blue(), 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(lamp.centre, 13, 13);
            QRadialGradient lit(lamp.centre - QPointF(1.5, 1.5), 6.5);
            lit.setColorAt(0, lamp.colour.lighter(160));
            lit.setColorAt(0.7, lamp.colour);
            lit.setColorAt(1, lamp.colour.darker(130));
            p.setBrush(lit);
            p.drawEllipse(lamp.centre, 5.8, 5.8);
            p.setOpacity(1);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawEllipse(lamp.centre - QPointF(2, 2.2), 1.8, 1.3);
    }
}

void PanelSimulatorView::drawKeys(QPainter &p, const QRectF &area) const
{
    for (const KeyShape &shape : KEYS) {
        if (!area.intersects(shape.area.adjusted(-KEY_MARGIN, -KEY_MARGIN, KEY_MARGIN, KEY_MARGIN)))
            continue;
        const bool down = _down == shape.key && _hover == shape.key;
        const bool hover = _hover == shape.key;
        const bool big = shape.key == SimKey::MainMenu || shape.key == SimKey::Status || shape.key == SimKey::Enter;
        drawKeyCap(p, shape.area, down, hover, big ? QColor(0x5d, 0x62, 0x6a) : QColor(0x4b, 0x4f, 0x56));
        const QRectF cap = down ? shape.area.translated(0, 1.2) : shape.area;
        const QPointF c = cap.center();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe6, 0xe8, 0xeb));
        QPolygonF arrow;
        switch (shape.key) {
        case SimKey::Up: arrow << c + QPointF(0, -6) << c + QPointF(7, 4) << c + QPointF(-7, 4); break;
        case SimKey::Down: arrow << c + QPointF(0, 6) << c + QPointF(7, -4) << c + QPointF(-7, -4); break;
        case SimKey::ArrowLeft: arrow << c + QPointF(-7, 0) << c + QPointF(4, -7) << c + QPointF(4, 7); break;
        case SimKey::ArrowRight: arrow << c + QPointF(7, 0) << c + QPointF(-4, -7) << c + QPointF(-4, 7); break;
        case SimKey::SoftLeft:
        case SimKey::SoftRight:
            p.drawRoundedRect(QRectF(c.x() - 10, c.y() - 1.5, 20, 3), 1.5, 1.5);
            break;
        case SimKey::Enter:
        case SimKey::MainMenu:
        case SimKey::Status:
            p.setPen(QColor(0xe6, 0xe8, 0xeb));
            p.setFont(panelFont(8.5, true));
            p.drawText(cap, Qt::AlignCenter, keyCaption(shape.key));
            break;
        }
        if (!arrow.isEmpty())
            p.drawPolygon(arrow);
    }
}

void PanelSimulatorView::drawPopups(QPainter &p)
{
    _popupArea = QRectF();
    for (const SimPopup &popup : _sim->display().popups) {
        const QRectF box(popup.centre - QPointF(75, 20), QSizeF(150, 40));
        _popupArea |= box.adjusted(-1, -1, 1, 1);
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), 2));
        p.setBrush(LCD_UNLIT);
        p.drawRoundedRect(box, 4, 4);
        QColor light = LCD_BACKLIGHT;
        light.setAlphaF(float(shownAlpha(popup.overlayAlpha)));
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 3, 3);
        p.setPen(LCD_INK);
        p.setFont(lcdFont());
        p.drawText(box, Qt::AlignCenter, QStringLiteral("DATA SAVED"));
    }
}

double PanelSimulatorView::helpPixels(double units, double share) const
{
    // Never smaller on the widget than the application's own text.
    const double scale = panelTransform().m11();
    return scale > 0 ? std::max(units, QFontInfo(font()).pixelSize() * share / scale) : units;
}

QRectF PanelSimulatorView::helpTitleRect()
{
    return {HELP_PANEL.left() + 14, 14, HELP_PANEL.width() - 28, 28};
}

double PanelSimulatorView::layOutHelp(QTextLayout &layout) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Paragraphs of the help text break its lines.
    QString help = _sim ? _sim->helpText() : QString();
    help.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(help);
    layout.setFont(panelFont(helpPixels(10.5, 1)));
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(HELP_TEXT.width());
        line.setPosition(QPointF(0, height));
        height += line.height() + 1.5;
    }
    layout.endLayout();
    return height;
}

void PanelSimulatorView::drawHelp(QPainter &p)
{
    // The screen's title and help text on the help panel's page.
    p.setPen(palette().color(QPalette::Text));
    p.setFont(panelFont(helpPixels(12, 1.15), true));
    p.drawText(helpTitleRect(), Qt::AlignLeft | Qt::AlignVCenter, _sim->helpTitle());

    // Newly applied scroll-bar settings show the text from its top.
    const SimScrollBar &bar = _sim->display().scrollBar;
    const QPair<int, int> settings(bar.index, bar.applyCount);
    if (settings != _helpSettings) {
        _helpSettings = settings;
        _helpOffset = 0;
    }

    QTextLayout layout;
    const double height = layOutHelp(layout);
    _helpRange = std::max(0.0, height - HELP_TEXT.height());
    _helpOffset = std::clamp(_helpOffset, 0.0, _helpRange);

    p.save();
    p.setClipRect(HELP_TEXT);
    p.setPen(palette().color(QPalette::Text));
    layout.draw(&p, HELP_TEXT.topLeft() - QPointF(0, _helpOffset));
    p.restore();

    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Button));
    p.drawRoundedRect(HELP_TRACK, 4, 4);
    const double visible = height > 0 ? std::min(1.0, HELP_TEXT.height() / height) : 1.0;
    const double thumbHeight = HELP_TRACK.height() * visible;
    const double top = _helpRange > 0 ? (HELP_TRACK.height() - thumbHeight) * _helpOffset / _helpRange : 0;
    if (_helpRange <= 0)
        return; // all of the text is in view
    p.setBrush(palette().color(QPalette::Light));
    p.drawRoundedRect(QRectF(HELP_TRACK.left(), HELP_TRACK.top() + top, HELP_TRACK.width(), thumbHeight), 4, 4);
}

// ---- The dashboard's pane ---------------------------------------------------

PanelSimulatorPane::PanelSimulatorPane(QWidget *parent)
    : QWidget(parent)
    , _sim(new PanelSimulator(this))
    , _view(new PanelSimulatorView(_sim, this))
    , _minimize(new QPushButton(QStringLiteral("Minimize"), this))
{
    // As large as its text in the application's font asks.
    _minimize->resize(_minimize->sizeHint());
    _minimize->raise();
    connect(_minimize, &QPushButton::clicked, this, &PanelSimulatorPane::minimizeRequested);
}

void PanelSimulatorPane::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
}

void PanelSimulatorPane::resizeEvent(QResizeEvent *)
{
    _view->setGeometry(rect());
    _minimize->move(width() - _minimize->width() - 4, 4);
}
