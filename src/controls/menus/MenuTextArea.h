#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// A read-only rich-text box of a monitor menu: rounded solid border, no
// background. It keeps the text as the menu built it and shows it with the
// font sizes converted for Qt.
class MenuTextArea : public QLabel
{
    Q_OBJECT
public:
    explicit MenuTextArea(QWidget *parent = nullptr);

    void SetHtml(const QString &built, double textScale = 1.0);
    QString Html() const { return _built; }
    // The same text at another text scale.
    void SetTextScale(double textScale);

    void SetBorderColor(const QColor &color);
    // The text colour has to be part of the style sheet: a palette set from
    // outside gives way to the sheet's whenever the widget is polished again.
    void SetTextColor(const QColor &color);
    QColor BorderColor() const { return _border; }
    void SetCornerRadius(int radius);
    // A box inside a bordered frame draws no border of its own.
    void SetBordered(bool bordered);

private:
    void applyStyle();

    QString _built;
    double _textScale = 1.0;
    QColor _border = Qt::black;
    QColor _text; // none: the palette's
    int _radius = 10;
    bool _bordered = true;
};
