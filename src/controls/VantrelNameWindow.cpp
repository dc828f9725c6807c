#include "controls/VantrelNameWindow.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QtMath>

#include "controls/AppFonts.h"
#include "controls/ThemeColor.h"
#include "controls/ViewArt.h"
#include "events/VantrelSwitchPanelEvent.h"
#include "utils/RichText.h"
#include "utils/TextUtil.h"

namespace {

// The drop button draws its arrow in the middle of a larger hit area.
class ArrowButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    int arrowSize = 14;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool over = isEnabled() && (underMouse() || isDown());
        const QPixmap arrow = ViewArt::DropArrow(arrowSize, over);
        painter.setOpacity(isEnabled() ? 1.0 : 0.45);
        painter.drawPixmap((width() - arrowSize) / 2, (height() - arrowSize) / 2, arrow);
    }
};

} // namespace

VantrelNameWindow::VantrelNameWindow(QWidget *parent)
    : VantrelNameWindow(ViewContext(), parent)
{
}

VantrelNameWindow::VantrelNameWindow(const ViewContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
    , _color(ThemeColor::DEFAULT_THEME)
    , _textColor(ThemeColor::TextColorFor(ThemeColor::DEFAULT_THEME))
{
    refreshScaling();
    AppFonts::Load();
    QFont::insertSubstitution(FONT_FAMILY, AppFonts::PANEL_FAMILY);

    _label = new QLabel(this);
    _label->setTextFormat(Qt::RichText);
    _label->setAlignment(Qt::AlignCenter);
    QFont font(FONT_FAMILY);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPointSizeF(NAME_FONT_SIZE * _scalingText);
    _label->setFont(font);

    auto *drop = new ArrowButton(this);
    drop->setAttribute(Qt::WA_Hover);
    drop->setFlat(true);
    drop->setEnabled(false);
    _drop = drop;
    connect(_drop, &QPushButton::clicked, this, &VantrelNameWindow::openMenu);
    layOut();
}

void VantrelNameWindow::refreshScaling()
{
    _scaling = _context.scale.scaling;
    _scalingText = _context.scale.text;
}

void VantrelNameWindow::Rescale(const ViewContext &context)
{
    _context = context;
    refreshScaling();
    layOut();
    fitName();
    update();
}

int VantrelNameWindow::BevelInset(QSize size)
{
    // The metal border and the rounding of the glass inside it.
    return ViewArt::NAME_PLATE_BORDER + qCeil(ViewArt::NamePlateRadius(size) / 2);
}

void VantrelNameWindow::AddVantrel(const QString &name)
{
    if (!_names.contains(name))
        _names.append(name);
    if (_names.size() > 1)
        _drop->setEnabled(true);
}

void VantrelNameWindow::RemoveVantrel(const QString &name)
{
    _names.removeOne(name);
    if (_names.isEmpty())
        _drop->setEnabled(false);
}

void VantrelNameWindow::SetVantrelName(const QString &name)
{
    refreshScaling();
    _name = name;
    fitName();
}

void VantrelNameWindow::fitName()
{
    QFont font = _label->font();
    font.setPointSizeF(NAME_FONT_SIZE * _scalingText);
    _label->setFont(font);
    TextUtil::constrainTextToWidth(_label, RichText::Escaped(_name));
}

void VantrelNameWindow::color(quint32 rgb)
{
    _color = rgb & 0xFFFFFF;
    _textColor = ThemeColor::TextColorFor(_color);
    QPalette palette = _label->palette();
    palette.setColor(QPalette::WindowText, ThemeColor::ToQColor(_textColor));
    _label->setPalette(palette);
    update();
}

void VantrelNameWindow::layOut()
{
    // 80 % of the plate's width, the text clear of the bevel.
    const int inset = BevelInset(size());
    _label->setGeometry(inset, ViewArt::NAME_PLATE_BORDER, qMax(0, int(width() * 0.8) - inset),
                        qMax(0, height() - 2 * ViewArt::NAME_PLATE_BORDER));
    auto *drop = static_cast<ArrowButton *>(_drop);
    drop->arrowSize = qMax(6, int(DROP_SIZE * _scaling));
    const int side = drop->arrowSize + 2 * HIT_MARGIN;
    // Lower right, with the hit area reaching beyond the arrow on every side.
    _drop->setGeometry(width() - drop->arrowSize - 4 - HIT_MARGIN, height() - drop->arrowSize - 4 - HIT_MARGIN,
                       side, side);
}

void VantrelNameWindow::resizeEvent(QResizeEvent *)
{
    layOut();
    fitName();
}

void VantrelNameWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColor::ToQColor(_color));
    painter.drawPixmap(0, 0, ViewArt::NamePlate(size()));
}

void VantrelNameWindow::openMenu()
{
    // A new menu on every click, so it always lists the current names.
    if (_menu)
        _menu->deleteLater();
    _menu = new QMenu(this);
    _menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &name : std::as_const(_names)) {
        // '&' would be read as a shortcut marker; the name itself rides along.
        QAction *item = _menu->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
        item->setData(name);
        connect(item, &QAction::triggered, this, [this, name] {
            VantrelSwitchPanelEvent event;
            event.toPanel = name;
            VantrelEvent::Dispatch(this, event);
        });
    }
    _menu->popup(_drop->mapToGlobal(QPoint(0, _drop->height())));
}

QMenu *VantrelNameWindow::LastMenu() const
{
    return _menu.data();
}
