#include "controls/ThemeColor.h"

#include "utils/Contrast.h"

namespace ThemeColor {

QColor AwayFrom(const QColor &ground, const QColor &ink, double t)
{
    const bool inkIsDarker = Contrast::Luminance(ink) < Contrast::Luminance(ground);
    return Contrast::Mix(ground, inkIsDarker ? QColor(Qt::white) : QColor(Qt::black), t);
}

QColor Ink(const QColor &text, const QColor &ground)
{
    return Contrast::ReadableShade(text, ground, Contrast::NORMAL_TEXT * Contrast::MARGIN);
}

QColor DisabledInk(const QColor &text, const QColor &ground)
{
    return Contrast::ReadableShade(Contrast::Mix(text, ground, 0.5), ground, Contrast::DISABLED_TEXT * Contrast::MARGIN);
}

QPalette GroundPalette(const QPalette &base, const QColor &ground, const QColor &text)
{
    QPalette p = base;
    const QColor ink = Ink(text, ground);
    const QColor field = AwayFrom(ground, ink, 0.25);
    const QColor dim = DisabledInk(ink, ground);
    const QColor hint = Contrast::ReadableShade(Contrast::Mix(ink, field, 0.35), field, Contrast::NORMAL_TEXT);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, ground);
        p.setColor(g, QPalette::Base, field);
        p.setColor(g, QPalette::AlternateBase, field);
        p.setColor(g, QPalette::Button, ground);
        // The bevels and frame lines the style draws, from the ground.
        p.setColor(g, QPalette::Light, ground.lighter(150));
        p.setColor(g, QPalette::Midlight, ground.lighter(120));
        p.setColor(g, QPalette::Mid, ground.darker(130));
        p.setColor(g, QPalette::Dark, ground.darker(180));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                         QPalette::BrightText})
            p.setColor(g, role, ink);
        p.setColor(g, QPalette::PlaceholderText, hint);
        // Selections and ticks in the ink, what lies on them in the ground.
        p.setColor(g, QPalette::Highlight, ink);
        p.setColor(g, QPalette::HighlightedText, ground);
        p.setColor(g, QPalette::Link, Ink(base.color(g, QPalette::Link), field));
        p.setColor(g, QPalette::LinkVisited, Ink(base.color(g, QPalette::LinkVisited), field));
    }
    p.setColor(QPalette::Disabled, QPalette::Window, ground);
    p.setColor(QPalette::Disabled, QPalette::Base, ground);
    p.setColor(QPalette::Disabled, QPalette::AlternateBase, ground);
    p.setColor(QPalette::Disabled, QPalette::Button, ground);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
                                     QPalette::PlaceholderText, QPalette::Highlight})
        p.setColor(QPalette::Disabled, role, dim);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, ground);
    return p;
}

} // namespace ThemeColor
