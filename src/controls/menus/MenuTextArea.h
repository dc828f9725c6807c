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

    void SetBorderColor(const QColor &color);
    QColor BorderColor() const { return _border; }
    void SetCornerRadius(int radius);

private:
    void applyStyle();

    QString _built;
    QColor _border = Qt::black;
    int _radius = 10;
};
