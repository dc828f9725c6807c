#include "controls/FixedInk.h"

#include <QEvent>
#include <QWidget>

#include "controls/ThemeColor.h"

FixedInk::FixedInk(QWidget *text, const QColor &colour)
    : QObject(text)
    , _text(text)
    , _colour(colour)
{
    setObjectName(QStringLiteral("fixedInk"));
    text->installEventFilter(this);
    apply();
}

void FixedInk::Keep(QWidget *text, const QColor &colour)
{
    if (!text)
        return;
    if (auto *kept = text->findChild<FixedInk *>(QStringLiteral("fixedInk"), Qt::FindDirectChildrenOnly)) {
        kept->_colour = colour;
        kept->apply();
        return;
    }
    new FixedInk(text, colour);
}

bool FixedInk::eventFilter(QObject *watched, QEvent *event)
{
    // A new ground comes down as a palette change.
    if (watched == _text && !_applying && event->type() == QEvent::PaletteChange)
        apply();
    return QObject::eventFilter(watched, event);
}

void FixedInk::apply()
{
    const QPalette current = _text->palette();
    const QColor ink = ThemeColor::Ink(_colour, current.color(QPalette::Window));
    if (current.color(QPalette::WindowText) == ink && current.color(QPalette::Text) == ink)
        return;
    // Only the text colour is its own: the rest goes on following the
    // widget's ancestors.
    QPalette own;
    own.setResolveMask(0);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            own.setColor(g, role, ink);
    _applying = true;
    _text->setPalette(own);
    _applying = false;
}
