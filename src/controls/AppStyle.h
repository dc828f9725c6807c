#pragma once

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

// One look for the stock widgets (buttons, combo boxes, check boxes, line
// edits, spin boxes, scroll bars, message boxes and file dialogs): the dark
// ground and light text of the skinned panels, with the theme colour as the
// accent of selections, focus and ticks. Button faces and check boxes are
// drawn flat from the palette alone, so a text on them reads wherever its
// palette says it does and they follow a new palette at once. Check boxes
// and their boxes follow the widget's font, so a tick stays visible at every
// text scale.
class AppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static constexpr QRgb GROUND = 0x22272e;
    static constexpr QRgb FIELD = 0x15181c;
    static constexpr QRgb RAISED = 0x3a414a;
    static constexpr QRgb TEXT = 0xe8e8e8;
    static constexpr QRgb DIM_TEXT = 0x7d848c;

    AppStyle();

    // The application's palette with `accent` (the theme colour) for
    // selections; their text is black or light as the theme's rule says.
    static QPalette Palette(QColor accent);

    // Sets the style, palette and font on the application.
    static void Apply(quint32 themeColor, double textScale);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

    // Where the tick of a box of `box` is drawn, as a path of three points.
    static QPolygonF TickPath(const QRectF &box);

private:
    static void drawButtonFace(const QStyleOption *option, QPainter *painter);
    static void drawFieldEdge(const QStyleOption *option, QPainter *painter, const QRectF &rect);
    static void drawCheckIndicator(const QStyleOption *option, QPainter *painter);
};
