#pragma once

#include <QImage>
#include <QWidget>

// One of the dashboard's two AUX lamps: a pale lens that glows green while
// its aux output is active. Both looks are drawn once and cached.
class AuxLamp : public QWidget
{
    Q_OBJECT
public:
    explicit AuxLamp(int auxNumber, QWidget *parent = nullptr);

    int auxNumber() const { return _auxNumber; }
    bool isActive() const { return _active; }
    // Lit or unlit, with the matching tooltip; repaints only on a change.
    void setActive(bool active);
    // The tooltip the lamp has before its first values: "AUX n Status".
    void resetTooltip();

    static QString StatusTooltip(int auxNumber);
    static QString ActiveTooltip(int auxNumber);
    static QString OffTooltip(int auxNumber);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPictures();

    int _auxNumber;
    bool _active = false;
    QImage _unlit;
    QImage _lit;
};
