#include "controls/AppStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "controls/AppFonts.h"
#include "controls/ThemeColor.h"
#include "utils/Contrast.h"

AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

QPalette AppStyle::Palette(QColor accent)
{
    QPalette p;
    const QColor text(TEXT);
    const QColor dim(DIM_TEXT);
    p.setColor(QPalette::Window, QColor(GROUND));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(FIELD));
    p.setColor(QPalette::AlternateBase, QColor(0x2b2f34));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, dim);
    p.setColor(QPalette::Button, QColor(RAISED));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xff6b6b));
    p.setColor(QPalette::Light, QColor(RAISED).lighter(150));
    p.setColor(QPalette::Midlight, QColor(RAISED).lighter(120));
    p.setColor(QPalette::Mid, QColor(RAISED).darker(130));
    p.setColor(QPalette::Dark, QColor(RAISED).darker(180));
    p.setColor(QPalette::Shadow, QColor(0x050607));
    p.setColor(QPalette::ToolTipBase, QColor(0x2b2f34));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, QColor(0x7cc4ff));
    p.setColor(QPalette::LinkVisited, QColor(0xb39ddb));
    const quint32 rgb = accent.rgb() & 0xFFFFFF;
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, ThemeColor::Ink(ThemeColor::ToQColor(ThemeColor::TextColorFor(rgb)), accent));
    // Disabled texts legible as disabled on the lightest ground they lie on.
    const QColor disabledButton = QColor(GROUND).lighter(115);
    const QColor lightest = Contrast::Luminance(disabledButton) > Contrast::Luminance(QColor(RAISED))
        ? disabledButton
        : QColor(RAISED);
    const QColor faint = ThemeColor::DisabledInk(text, lightest);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, faint);
    p.setColor(QPalette::Disabled, QPalette::Button, disabledButton);
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(GROUND));
    return p;
}

void AppStyle::Apply(quint32 themeColor, double textScale)
{
    if (!qobject_cast<AppStyle *>(QApplication::style()))
        QApplication::setStyle(new AppStyle);
    QApplication::setPalette(Palette(ThemeColor::ToQColor(themeColor)));
    QApplication::setFont(AppFonts::Default(textScale));
}

QPolygonF AppStyle::TickPath(const QRectF &box)
{
    const QRectF r = box.adjusted(box.width() * 0.2, box.height() * 0.22, -box.width() * 0.18, -box.height() * 0.25);
    return QPolygonF{QPointF(r.left(), r.center().y()), QPointF(r.left() + r.width() * 0.38, r.bottom()),
                     QPointF(r.right(), r.top())};
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    switch (element) {
    case PE_PanelButtonCommand:
        drawButtonFace(option, painter);
        return;
    case PE_FrameLineEdit:
        drawFieldEdge(option, painter, QRectF(option->rect));
        return;
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        drawCheckIndicator(option, painter);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
}

void AppStyle::drawButtonFace(const QStyleOption *option, QPainter *painter)
{
    // Flat, in the palette's button colour: the text on it is drawn in the
    // button text colour, which the palettes make read on exactly this.
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    const bool flat = button && (button->features & QStyleOptionButton::Flat);
    const bool down = option->state & (State_Sunken | State_On);
    if (flat && !down)
        return;
    const QPalette &pal = option->palette;
    const bool enabled = option->state & State_Enabled;
    const QColor ink = pal.color(QPalette::ButtonText);
    QColor face = pal.color(QPalette::Button);
    if (enabled && down)
        face = ThemeColor::AwayFrom(face, ink, 0.3);
    else if (enabled && (option->state & State_MouseOver))
        face = ThemeColor::AwayFrom(face, ink, 0.15);
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qBound(2.0, box.height() / 8, 5.0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool focus = enabled && (option->state & State_HasFocus);
    const QColor edge = focus ? pal.color(QPalette::Highlight) : Contrast::Mix(face, ink, enabled ? 0.45 : 0.3);
    painter->setPen(QPen(edge, focus ? 2 : 1));
    painter->setBrush(face);
    painter->drawRoundedRect(focus ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box, radius, radius);
    painter->restore();
}

void AppStyle::drawFieldEdge(const QStyleOption *option, QPainter *painter, const QRectF &rect)
{
    // An edge half way between the field and its text: the field stands
    // apart from a ground of any colour.
    const QPalette &pal = option->palette;
    const bool enabled = option->state & State_Enabled;
    const bool focus = enabled && (option->state & State_HasFocus);
    const QColor edge = focus ? pal.color(QPalette::Highlight)
                              : Contrast::Mix(pal.color(QPalette::Base), pal.color(QPalette::Text), enabled ? 0.45 : 0.3);
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(edge, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box, 2, 2);
    painter->restore();
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_SpinBox) {
        const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        if (spin && spin->frame)
            drawFieldEdge(option, painter, QRectF(option->rect));
    }
}

void AppStyle::drawCheckIndicator(const QStyleOption *option, QPainter *painter)
{
    // Everything from the palette, so a tick follows the theme at once: the
    // box in the field colour edged in the text colour, filled with the
    // selection colour when ticked and the tick in the selection's text colour.
    const QPalette &pal = option->palette;
    const bool on = option->state & State_On;
    const bool partly = option->state & State_NoChange;
    const bool enabled = option->state & State_Enabled;
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMax(2.0, box.height() / 6);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor text = pal.color(QPalette::Text);
    const QColor accent = pal.color(QPalette::Highlight);
    const QColor fill = (on || partly) ? accent : pal.color(QPalette::Base);
    const bool hot = enabled && ((option->state & State_MouseOver) || (option->state & State_HasFocus));
    painter->setPen(QPen(hot ? accent : text, hot ? 2 : 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(box, radius, radius);
    const QColor mark = pal.color(QPalette::HighlightedText);
    const qreal width = qMax(1.5, box.height() / 7);
    if (on) {
        painter->setPen(QPen(mark, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(TickPath(box));
    } else if (partly) {
        painter->setPen(QPen(mark, width, Qt::SolidLine, Qt::RoundCap));
        const qreal y = box.center().y();
        painter->drawLine(QPointF(box.left() + box.width() * 0.25, y), QPointF(box.right() - box.width() * 0.25, y));
    }
    painter->restore();
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        // As tall as the text beside it, so the tick reads at every scale.
        if (widget)
            return qMax(14, qRound(widget->fontMetrics().height() * 0.8));
        break;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        if (widget)
            return qMax(6, widget->fontMetrics().height() / 3);
        break;
    case PM_ScrollBarExtent:
        if (widget)
            return qMax(14, qRound(widget->fontMetrics().height() * 0.9));
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
