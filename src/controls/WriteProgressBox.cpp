#include "WriteProgressBox.h"

#include "controls/PollLoop.h"
#include "controls/menus/OfflineMenuClass.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

WriteProgressBox::WriteProgressBox(QWidget *parent)
    : QWidget(parent)
    , _bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("writeProgressBox"));
    // The application dialogs' ground, text and border, in the window's font.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(OfflineMenuClass::GROUND));
    p.setColor(QPalette::WindowText, QColor(OfflineMenuClass::TEXT));
    setPalette(p);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Writing to the controller..."), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    _bar->setRange(0, PollLoop::PROGRESS_TOTAL);
    _bar->setValue(0);
    _bar->setTextVisible(false);
    layout->addWidget(_bar);
    fitToFont();
    hide();
    if (parent)
        parent->installEventFilter(this);
}

void WriteProgressBox::Follow(PollLoop *loop)
{
    connect(loop, &PollLoop::writeProgressShown, this, [this](bool visible) {
        _bar->setValue(0);
        if (visible) {
            fitToFont();
            place();
            show();
            raise();
        } else {
            hide();
        }
    });
    connect(loop, &PollLoop::writeProgressChanged, this, [this](int value, int total) {
        _bar->setMaximum(total);
        _bar->setValue(value);
    });
}

bool WriteProgressBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void WriteProgressBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitToFont();
        place();
    }
}

void WriteProgressBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(OfflineMenuClass::BORDER));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WriteProgressBox::fitToFont()
{
    // Measured anew: the layout keeps what it measured in the old font.
    for (QWidget *child : findChildren<QWidget *>())
        child->ensurePolished();
    layout()->invalidate();
    setFixedSize(layout()->sizeHint().expandedTo(LEAST));
}

void WriteProgressBox::place()
{
    if (QWidget *p = parentWidget())
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
}
