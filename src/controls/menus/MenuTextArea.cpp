#include "controls/menus/MenuTextArea.h"

#include <QEvent>
#include <QPainter>

#include "utils/RichText.h"

MenuTextArea::MenuTextArea(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    applyFrame();
}

void MenuTextArea::SetHtml(const QString &built, double textScale, double leastSize)
{
    _built = built;
    _textScale = textScale;
    _leastSize = leastSize;
    render();
}

void MenuTextArea::SetTextScale(double textScale)
{
    if (textScale == _textScale)
        return;
    _textScale = textScale;
    render();
}

void MenuTextArea::render()
{
    // The box has no ground of its own: the menu's colour shows through.
    _shownOn = palette().color(QPalette::Window);
    setText(RichText::ForDisplay(_built, _textScale, qRound(_leastSize * _textScale), _shownOn));
}

void MenuTextArea::SetCornerRadius(int radius)
{
    _radius = radius;
    update();
}

void MenuTextArea::SetBordered(bool bordered)
{
    _bordered = bordered;
    applyFrame();
}

void MenuTextArea::applyFrame()
{
    // A pixel for the border, and half an x between it and the text on the
    // sides the text is aligned to.
    const int edge = _bordered ? 1 : 0;
    setContentsMargins(edge, edge, edge, edge);
    setIndent(_bordered ? fontMetrics().horizontalAdvance(u'x') / 2 : -1);
    update();
}

void MenuTextArea::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyFrame();
    else if (event->type() == QEvent::PaletteChange && palette().color(QPalette::Window) != _shownOn)
        render();
}

void MenuTextArea::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!_bordered)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(BorderColor(), 1));
    p.setBrush(Qt::NoBrush);
    const qreal r = qMin<qreal>(_radius, qMin(width(), height()) / 2.0);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}
