#include "utils/RichText.h"

#include <QColor>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include "utils/Contrast.h"

namespace {

// name='value', name="value" or name=value
const QRegularExpression &attributePattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"re(([A-Za-z_-]+)\s*=\s*(?:'([^']*)'|"([^"]*)"|([^\s>]+)))re"));
    return re;
}

const QRegularExpression &fontTagPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(<\s*(/?)\s*font\b([^>]*)>)re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString formatPixels(double pixels)
{
    return QString::number(pixels, 'g', 6);
}

QString spanFor(const QString &attributes, double textScale, double leastPixels, const QColor &ground)
{
    QStringList style;
    auto it = attributePattern().globalMatch(attributes);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString name = m.captured(1).toLower();
        QString value = m.captured(2);
        if (value.isNull())
            value = m.captured(3);
        if (value.isNull())
            value = m.captured(4);
        if (name == u"size") {
            double px = RichText::PixelSize(value, textScale);
            if (px > 0)
                px = std::max(px, leastPixels);
            if (px > 0)
                style << QStringLiteral("font-size:%1px").arg(formatPixels(px));
        } else if (name == u"color") {
            // Colours are written #RRGGBB or 0xRRGGBB; anything else is dropped
            // so no text can reach the style declaration.
            static const QRegularExpression colour(QStringLiteral("^(?:#|0x)([0-9A-Fa-f]{6})$"));
            const auto c = colour.match(value.trimmed());
            if (c.hasMatch()) {
                QString written = u'#' + c.captured(1);
                if (ground.isValid()) {
                    const QColor given = QColor::fromString(written);
                    const QColor shade =
                        Contrast::ReadableShade(given, ground, Contrast::NORMAL_TEXT * Contrast::MARGIN);
                    if (shade != given)
                        written = shade.name();
                }
                style << QStringLiteral("color:%1").arg(written);
            }
        } else if (name == u"face") {
            static const QRegularExpression family(QStringLiteral("^[A-Za-z0-9 _-]+$"));
            if (family.match(value).hasMatch())
                style << QStringLiteral("font-family:'%1'").arg(value);
        }
    }
    if (style.isEmpty())
        return QStringLiteral("<span>");
    return QStringLiteral("<span style=\"%1\">").arg(style.join(u';'));
}

} // namespace

double RichText::PixelSize(const QString &sizeAttribute, double textScale)
{
    static const QRegularExpression scaled(
        QStringLiteral(R"re(^\s*([0-9]+(?:\.[0-9]+)?)\s*(?:\*\s*_ScalingText\s*)?$)re"));
    const auto m = scaled.match(sizeAttribute);
    if (!m.hasMatch())
        return -1;
    const double size = m.captured(1).toDouble();
    return sizeAttribute.contains(u'*') ? size * textScale : size;
}

QString RichText::ForDisplay(const QString &html, double textScale, double leastPixels, const QColor &ground)
{
    QString out;
    out.reserve(html.size() + 32);
    qsizetype from = 0;
    int open = 0;
    auto it = fontTagPattern().globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(html).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        if (m.captured(1).isEmpty()) {
            out += spanFor(m.captured(2), textScale, leastPixels, ground);
            ++open;
        } else if (open > 0) {
            out += QStringLiteral("</span>");
            --open;
        }
    }
    out += QStringView(html).mid(from);
    return out;
}

QString RichText::Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}
