#pragma once

#include <QFont>
#include <QString>
#include <Qt>

// Shrinks a label's font until its text fits the label's width.
//
// The measuring itself needs only QtGui, so it lives here; the label
// operations are templates for any label with QLabel's interface, so this
// header pulls in no widgets.
class TextUtil
{
public:
    TextUtil() = delete;

    static constexpr qreal SIZE_STEP = 0.5;
    // Below this the text is left as it is, fitting or not (a label with no
    // width yet would otherwise shrink for ever).
    static constexpr qreal MIN_FONT_SIZE = 1.0;

    // Puts the text into the label and lowers the label's font size (points)
    // in steps of SIZE_STEP from its current size until the text fits the
    // label's width, or the size would drop below MIN_FONT_SIZE. The size
    // only goes down: callers set the starting size before each call.
    template <class Label>
    static void constrainTextToWidth(Label *label, const QString &text);

    // The width of the plain text on one line in the label's font at the
    // given size, with the label's margins and indent.
    template <class Label>
    static qreal getTextWidth(const QString &text, qreal size, const Label *label);

    // The same from the font and the label's horizontal room taken by margins,
    // frame and indent.
    static qreal getTextWidth(const QString &text, qreal size, const QFont &font, int horizontalInsets);
    // The first size, in SIZE_STEP steps down from startSize, at which the
    // text's width is at most `width`; never below MIN_FONT_SIZE.
    static qreal fittingSize(const QString &text, qreal startSize, const QFont &font, int horizontalInsets,
                             int width);
    // The text a label shows for `text` in the given text format.
    static QString plainText(const QString &text, Qt::TextFormat format);
    // The font's size in points, also when it was given in pixels.
    static qreal pointSize(const QFont &font);

private:
    template <class Label>
    static int horizontalInsets(const Label *label)
    {
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return label->width() - label->contentsRect().width() + 2 * label->margin() + indent;
    }
};

template <class Label>
void TextUtil::constrainTextToWidth(Label *label, const QString &text)
{
    QFont font = label->font();
    const qreal startSize = pointSize(font);
    font.setPointSizeF(startSize);
    label->setFont(font);
    label->setText(text);

    const qreal size = fittingSize(plainText(text, label->textFormat()), startSize, font, horizontalInsets(label),
                                   label->width());
    if (size != startSize) {
        font.setPointSizeF(size);
        label->setFont(font);
    }
}

template <class Label>
qreal TextUtil::getTextWidth(const QString &text, qreal size, const Label *label)
{
    return getTextWidth(text, size, label->font(), horizontalInsets(label));
}
