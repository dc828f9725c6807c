#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include <optional>

class QPainter;

// The background of every button of the style "metalButton": a fill, a
// border on the left, top and right edges and a highlight one pixel inside
// them, coloured by the button state the skin draws.
class MetalButtonSkin
{
public:
    MetalButtonSkin() = delete;

    static inline const QString STYLE_NAME = QStringLiteral("metalButton");

    struct Colors
    {
        // Unset parts are not drawn.
        std::optional<QColor> fill;
        std::optional<QColor> border;
        std::optional<QColor> highlight;
    };

    // The colours of a skin name ("upSkin", "selectedOverSkin", ...); alphas
    // above 1 are drawn opaque.
    static Colors ColorsFor(const QString &skinName);
    // The skin name for a button's state.
    static QString SkinName(bool enabled, bool checked, bool down, bool hovered);
    // Draws the skin over the rectangle (0, 0, w, h) of the painter.
    static void Draw(QPainter &painter, const QString &skinName, int w, int h);
};

// A push button (usually a toggle) drawn with the metal skin and its label.
class MetalButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MetalButton(const QString &label = {}, QWidget *parent = nullptr);

    QString CurrentSkinName() const;
    // An opaque ground under the skin, for a button that lies over pictures
    // of other colours (a gauge's face) that its label would not read on;
    // none: what lies beneath shows through.
    void SetGround(const QColor &ground);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _ground;
};
