#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// A read-only rich-text box of a monitor menu: rounded solid border, no
// background. It keeps the text as the menu built it and shows it with the
// font sizes converted for Qt.
//
// Text and border take the text colour of the palette, which the menu sets
// and every box inside it inherits; a colour the text gives itself is shown
// as it is where it reads on the menu's colour, else in its nearest shade
// that does, and follows a new menu colour at once.
class MenuTextArea : public QLabel
{
    Q_OBJECT
public:
    explicit MenuTextArea(QWidget *parent = nullptr);

    // `leastSize`: no run of the text is shown smaller than this many text
    // units (pixels times the text scale, rounded).
    void SetHtml(const QString &built, double textScale = 1.0, double leastSize = 0);
    QString Html() const { return _built; }
    // The same text at another text scale.
    void SetTextScale(double textScale);

    // The border is drawn in the text colour.
    QColor BorderColor() const { return palette().color(QPalette::WindowText); }
    void SetCornerRadius(int radius);
    // A box inside a bordered frame draws no border of its own.
    void SetBordered(bool bordered);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyFrame();
    void render();

    QString _built;
    double _textScale = 1.0;
    double _leastSize = 0;
    QColor _shownOn; // the ground the text was last made readable on
    int _radius = 10;
    bool _bordered = true;
};
