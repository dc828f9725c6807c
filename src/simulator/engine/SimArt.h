#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "simulator/engine/SimKeys.h"

// Geometry of the panel picture, in its drawing units. The LCD shows four
// rows of up to thirty characters; value fields and art texts are placed on
// that grid, clips (highlights, maps, cross-hair bars) anywhere on the panel.
class SimPanelGeometry
{
public:
    static constexpr double WIDTH = 760;
    static constexpr double HEIGHT = 360;
    // The display glass and the text grid on it.
    static constexpr double LCD_LEFT = 64, LCD_TOP = 38, LCD_WIDTH = 260, LCD_HEIGHT = 90;
    static constexpr double TEXT_LEFT = 73, TEXT_TOP = 46;
    static constexpr double COLUMN_WIDTH = 8, ROW_HEIGHT = 19;
    static constexpr int ROWS = 4, COLUMNS = 30;
    // Where the data-saved popup is placed (its centre).
    static constexpr double POPUP_X = 192, POPUP_Y = 80;
    // How thick the location maps' cross-hair bars are drawn.
    static constexpr double BAR_THICKNESS = 1.5;

    static QRectF lcdRect() { return {LCD_LEFT, LCD_TOP, LCD_WIDTH, LCD_HEIGHT}; }
    // The rectangle of `width` character cells from (row, column).
    static QRectF cells(int row, int column, int width = 1)
    {
        return {TEXT_LEFT + column * COLUMN_WIDTH, TEXT_TOP + row * ROW_HEIGHT, width * COLUMN_WIDTH, ROW_HEIGHT};
    }
};

enum class SimAlign { Left, Centre, Right };

// The lines a text shows from its row down, at most `rows` of them: where
// the lines outnumber the rows, those holding only blanks are left out
// first, as they only space the others.
inline QStringList simShownLines(const QString &text, int rows)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = lines.size() - 1; i >= 0 && lines.size() > rows; --i) {
        if (lines[i].trimmed().isEmpty())
            lines.removeAt(i);
    }
    return lines.mid(0, rows);
}

// A text of a screen's art: a value field when named, fixed LCD text when not.
struct SimArtText
{
    QString name;
    QRectF rect;
    QString text;
    SimAlign align = SimAlign::Left;
};

enum class SimClipLook {
    Picture,       // art drawn by the view from `picture`; nothing when unknown
    Highlight,     // a selection frame over LCD items
    Map,           // a location map picture, `picture` names it
    VerticalBar,   // the cross-hair bars of the location maps
    HorizontalBar,
};

struct SimArtClip
{
    QString name;
    QRectF rect;
    SimClipLook look = SimClipLook::Picture;
    double alpha = 1;
    QString picture;
    QRectF window; // the part of the glass it is drawn in; empty: all of it
};

// What the view draws under a screen's objects.
enum class SimBackdrop { Lcd, LogoAnimation, StatusAnimation };

// The placed state of a screen: its keys, LCD texts and fields, clips and
// help title. Screens without art of their own show the art of the screen
// before them in their scene, objects and key bindings included.
struct SimScreenArt
{
    SimKeyMap keys;
    QList<SimArtText> texts;
    QList<SimArtClip> clips;
    QString helpTitle;
    SimBackdrop backdrop = SimBackdrop::Lcd;

    SimScreenArt &withKeys(const SimKeyMap &map)
    {
        keys = map;
        return *this;
    }
    // Fixed text from (row, column).
    SimScreenArt &line(int row, int column, const QString &text)
    {
        texts.append({{}, SimPanelGeometry::cells(row, column, int(text.size())), text, SimAlign::Left});
        return *this;
    }
    // Fixed text that ends on the row's last column.
    SimScreenArt &lineToEnd(int row, const QString &text)
    {
        return line(row, SimPanelGeometry::COLUMNS - int(text.size()), text);
    }
    SimScreenArt &centred(int row, const QString &text)
    {
        texts.append({{}, SimPanelGeometry::cells(row, 0, SimPanelGeometry::COLUMNS), text, SimAlign::Centre});
        return *this;
    }
    // A value field of `width` cells, with the text it shows until written.
    SimScreenArt &field(const QString &name, int row, int column, int width, const QString &placed = {},
                        SimAlign align = SimAlign::Left)
    {
        texts.append({name, SimPanelGeometry::cells(row, column, width), placed, align});
        return *this;
    }
    // A value field of whole rows whose text holds a line per row.
    SimScreenArt &block(const QString &name, int row, int rows)
    {
        const QRectF first = SimPanelGeometry::cells(row, 0, SimPanelGeometry::COLUMNS);
        texts.append({name, QRectF(first.topLeft(), QSizeF(first.width(), rows * first.height())), {}, SimAlign::Left});
        return *this;
    }
    // Captions over the soft keys, on the bottom row's two ends.
    SimScreenArt &captions(const QString &left, const QString &right)
    {
        const int last = SimPanelGeometry::ROWS - 1;
        if (!left.isEmpty())
            texts.append({{}, SimPanelGeometry::cells(last, 0, 10), left, SimAlign::Left});
        if (!right.isEmpty())
            texts.append({{}, SimPanelGeometry::cells(last, SimPanelGeometry::COLUMNS - 10, 10), right, SimAlign::Right});
        return *this;
    }
    SimScreenArt &clip(const QString &name, const QRectF &rect, SimClipLook look, double alpha = 1,
                       const QString &picture = {})
    {
        clips.append({name, rect, look, alpha, picture, {}});
        return *this;
    }
    SimScreenArt &title(const QString &text)
    {
        helpTitle = text;
        return *this;
    }
};
