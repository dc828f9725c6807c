#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "controls/ViewContext.h"

class QLabel;
class QMenu;
class QPushButton;

// The title plate shown over a device's dashboard: the device's name and,
// behind a small drop button, a menu of every device name known so far.
// Choosing a name dispatches "SWITCH_PANELS" (not bubbling) from it.
class VantrelNameWindow : public QWidget
{
    Q_OBJECT
public:
    static inline const QString FONT_FAMILY = QStringLiteral("artDeco");
    static constexpr double NAME_FONT_SIZE = 30; // times the text scale
    static constexpr int DROP_SIZE = 14;         // times the layout scale
    static constexpr int HIT_MARGIN = 5;
    // The plate's size in layout units, in the window's top-left corner.
    static constexpr QSize PLATE{162, 75};

    explicit VantrelNameWindow(QWidget *parent = nullptr);
    explicit VantrelNameWindow(const ViewContext &context, QWidget *parent = nullptr);

    void AddVantrel(const QString &name);
    void RemoveVantrel(const QString &name);
    QStringList Names() const { return _names; }

    QString VantrelName() const { return _name; }
    void SetVantrelName(const QString &name);

    // New factors: the plate's parts and the name are laid out again.
    void Rescale(const ViewContext &context);
    // How far the plate's bevel reaches in from its edges at `size`.
    static int BevelInset(QSize size);

    // An operation rather than a property: stores the colour and derives the
    // text colour from it.
    void color(quint32 rgb);
    quint32 Color() const { return _color; }
    quint32 TextColor() const { return _textColor; }

    QLabel *NameLabel() const { return _label; }
    QPushButton *DropButton() const { return _drop; }
    // The menu the last click on the drop button opened.
    QMenu *LastMenu() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshScaling();
    void layOut();
    void fitName();
    void openMenu();

    ViewContext _context;
    double _scaling = 1;
    double _scalingText = 1;
    QString _name;
    QStringList _names;
    quint32 _color;
    quint32 _textColor;
    QLabel *_label = nullptr;
    QPushButton *_drop = nullptr;
    QPointer<QMenu> _menu;
};
