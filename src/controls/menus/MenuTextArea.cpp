#include "controls/menus/MenuTextArea.h"

#include "utils/RichText.h"

MenuTextArea::MenuTextArea(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    applyStyle();
}

void MenuTextArea::SetHtml(const QString &built, double textScale)
{
    _built = built;
    _textScale = textScale;
    setText(RichText::ForDisplay(built, textScale));
}

void MenuTextArea::SetTextScale(double textScale)
{
    if (textScale != _textScale)
        SetHtml(_built, textScale);
}

void MenuTextArea::SetBorderColor(const QColor &color)
{
    _border = color;
    applyStyle();
}

void MenuTextArea::SetCornerRadius(int radius)
{
    _radius = radius;
    applyStyle();
}

void MenuTextArea::SetTextColor(const QColor &color)
{
    _text = color;
    applyStyle();
}

void MenuTextArea::SetBordered(bool bordered)
{
    _bordered = bordered;
    applyStyle();
}

void MenuTextArea::applyStyle()
{
    const QString text = _text.isValid() ? QStringLiteral(" color: %1;").arg(_text.name()) : QString();
    if (!_bordered) {
        setStyleSheet(QStringLiteral("MenuTextArea { background: transparent; border: none;%1 }").arg(text));
        return;
    }
    setStyleSheet(QStringLiteral("MenuTextArea { background: transparent; border: 1px solid %1; border-radius: %2px;%3 }")
                      .arg(_border.name())
                      .arg(_radius)
                      .arg(text));
}
