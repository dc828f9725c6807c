#pragma once

#include <QColor>
#include <QObject>

class QWidget;

// A text with a colour of its own (a warning's red): drawn in that colour
// where it reads on the ground behind it, else in the colour's nearest shade
// that does, and chosen again whenever that ground changes (a new theme
// colour). The ground is the window colour the widget's palette inherits
// from the menu or dialog it lies on.
class FixedInk : public QObject
{
    Q_OBJECT
public:
    static void Keep(QWidget *text, const QColor &colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FixedInk(QWidget *text, const QColor &colour);
    void apply();

    QWidget *_text;
    QColor _colour;
    bool _applying = false;
};
