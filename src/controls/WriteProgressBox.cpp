#include "WriteProgressBox.h"

#include "controls/PollLoop.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

WriteProgressBox::WriteProgressBox(QWidget *parent)
    : QWidget(parent)
    , _bar(new QProgressBar(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("writeProgressBox"));
    setStyleSheet(QStringLiteral("#writeProgressBox { background: #333333; border: 1px solid #888888; }"
                                 "QLabel { color: #EEEEEE; }"));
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
