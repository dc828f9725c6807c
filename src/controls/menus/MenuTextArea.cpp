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
    setText(RichText::ForDisplay(built, textScale));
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

void MenuTextArea::applyStyle()
{
    setStyleSheet(QStringLiteral("MenuTextArea { background: transparent; border: 1px solid %1; border-radius: %2px; }")
                      .arg(_border.name())
                      .arg(_radius));
}
