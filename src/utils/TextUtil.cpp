#include "utils/TextUtil.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextDocument>

#include <cmath>

qreal TextUtil::getTextWidth(const QString &text, qreal size, const QFont &font, int horizontalInsets)
{
    QFont sized = font;
    sized.setPointSizeF(size);
    QString line = text;
    for (QChar &c : line) {
        if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    // Whole pixels, as the text is drawn on the pixel grid.
    return std::ceil(QFontMetricsF(sized).horizontalAdvance(line)) + horizontalInsets;
}

qreal TextUtil::fittingSize(const QString &text, qreal startSize, const QFont &font, int horizontalInsets, int width)
{
    if (!std::isfinite(startSize) || startSize <= MIN_FONT_SIZE)
        return startSize;
    // A bounded number of steps, so the loop ends whatever the metrics say.
    const int steps = int(std::floor((startSize - MIN_FONT_SIZE) / SIZE_STEP));
    qreal size = startSize;
    for (int step = 0; step < steps && getTextWidth(text, size, font, horizontalInsets) > width; ++step)
        size = startSize - (step + 1) * SIZE_STEP;
    return size;
}

QString TextUtil::plainText(const QString &text, Qt::TextFormat format)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (format == Qt::MarkdownText || rich) {
        QTextDocument document;
        if (rich)
            document.setHtml(text);
        else
            document.setMarkdown(text);
        return document.toPlainText();
    }
    return text;
}

qreal TextUtil::pointSize(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}
