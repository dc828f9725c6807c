#include "controls/menus/LogItemsDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The close button's two looks, drawn here: a cross in a rounded square,
// brighter under the pointer.
QPixmap closeImage(bool over)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(over ? 0xFFFFFF : 0xAAAACC), 1));
    p.setBrush(QColor(over ? 0x5555AA : 0x222266));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(QPen(QColor(over ? 0xFFFFFF : 0xDDDDEE), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
    return image;
}

class CloseImageButton : public QAbstractButton
{
public:
    explicit CloseImageButton(QWidget *parent)
        : QAbstractButton(parent), _normal(closeImage(false)), _over(closeImage(true))
    {
        setFixedSize(_normal.size());
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, underMouse() ? _over : _normal);
    }

private:
    QPixmap _normal;
    QPixmap _over;
};

} // namespace

LogItemsDialog::LogItemsDialog(const QList<LogItemEntry> &entries, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , _content(new QWidget(this))
    , _close(new CloseImageButton(this))
{
    setObjectName(QStringLiteral("LogItemsDialog"));
    // The boxes are the application's, with a tick that shows.
    setStyleSheet(QStringLiteral("QCheckBox { color: %1; background: transparent; }").arg(TEXT_COLOR));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(BACKGROUND));
    palette.setColor(QPalette::WindowText, QColor(TEXT_COLOR));
    setPalette(palette);
    setAutoFillBackground(true);
    connect(_close, &QAbstractButton::clicked, this, &LogItemsDialog::closeRequested);
    setDataProvider(entries);
}

QRect LogItemsDialog::BoxGeometry(int index, QSize box)
{
    const int column = index % COLUMNS;
    const int row = index / COLUMNS;
    return QRect(GUTTER + column * (box.width() + GUTTER), GUTTER + row * (box.height() + 2 * GUTTER), box.width(),
                 box.height());
}

QList<LogItemEntry> LogItemsDialog::dataProvider() const
{
    QList<LogItemEntry> entries = _entries;
    for (qsizetype i = 0; i < entries.size() && i < _boxes.size(); ++i)
        entries[i].toggled = _boxes[i]->isChecked();
    return entries;
}

void LogItemsDialog::setDataProvider(const QList<LogItemEntry> &entries)
{
    _entries = entries;
    buildBoxes();
}

void LogItemsDialog::buildBoxes()
{
    qDeleteAll(_boxes);
    _boxes.clear();
    for (qsizetype i = 0; i < _entries.size(); ++i) {
        auto *box = new QCheckBox(_entries[i].label, _content);
        box->setChecked(_entries[i].toggled);
        box->show();
        _boxes.append(box);
    }
    placeBoxes();
}

void LogItemsDialog::placeBoxes()
{
    // Every label whole in the font the boxes draw with.
    QSize box(BOX_WIDTH, BOX_HEIGHT);
    for (QCheckBox *b : std::as_const(_boxes))
        box = box.expandedTo(b->sizeHint());
    for (qsizetype i = 0; i < _boxes.size(); ++i)
        _boxes[i]->setGeometry(BoxGeometry(int(i), box));
    const qsizetype rows = (_boxes.size() + COLUMNS - 1) / COLUMNS;
    const int width = GUTTER + COLUMNS * (box.width() + GUTTER);
    const int height = GUTTER + int(rows) * (box.height() + 2 * GUTTER);
    _content->setGeometry(0, TITLE_HEIGHT, width, height);
    setFixedSize(width, TITLE_HEIGHT + height);
    _close->move(width - GUTTER - _close->width(), (TITLE_HEIGHT - _close->height()) / 2);
}

QList<uint> LogItemsDialog::GetCheckedItems() const
{
    QList<uint> registers;
    for (qsizetype i = 0; i < _entries.size() && i < _boxes.size(); ++i) {
        if (_boxes[i]->isChecked())
            registers.append(_entries[i].registerNumber);
    }
    return registers;
}

void LogItemsDialog::reject()
{
    // The host decides when the window goes.
    emit closeRequested();
}

void LogItemsDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeBoxes();
}

void LogItemsDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(BACKGROUND));
    // Border at full alpha in the border colour.
    p.setPen(QColor(BORDER_COLOR));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
