#include "dialogs/EULAShower.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

EULAShower::EULAShower(QWidget *parent)
    : QDialog(parent),
      _eulaTxt(new QTextEdit(this)),
      _acceptBtn(new QPushButton(tr("Accept"), this)),
      _declineBtn(new QPushButton(tr("Decline"), this))
{
    setWindowTitle(tr("End-User Licence Agreement"));
    setModal(true);

    _eulaTxt->setObjectName(QStringLiteral("EULATxt"));
    _eulaTxt->setReadOnly(true);
    _acceptBtn->setObjectName(QStringLiteral("AcceptBtn"));
    _declineBtn->setObjectName(QStringLiteral("declineBtn"));
    // Agreeing takes a deliberate press, not a stray Enter.
    _acceptBtn->setAutoDefault(false);
    _declineBtn->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_acceptBtn);
    buttons->addWidget(_declineBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(_eulaTxt);
    layout->addLayout(buttons);
    resize(sizeHint());

    connect(_acceptBtn, &QPushButton::clicked, this, &EULAShower::eulaAccept);
    connect(_declineBtn, &QPushButton::clicked, this, &EULAShower::eulaDecline);
}

void EULAShower::setEULAFile(const QString &name)
{
    const QString path = QDir(EULA_DIR).filePath(name);
    // Loaded from the event loop, so the dialog shows and answers at once.
    QTimer::singleShot(0, this, [this, path] { loadText(path); });
}

QSize EULAShower::sizeHint() const
{
    const QFontMetrics fm(_eulaTxt->font());
    QSize size(fm.averageCharWidth() * 80, fm.lineSpacing() * 30);
    size = size.expandedTo(QDialog::sizeHint());
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableGeometry().size() * 9 / 10);
    return size;
}

void EULAShower::PlaceOver(const QRect &frame)
{
    _place = frame;
    applyPlace();
}

void EULAShower::applyPlace()
{
    if (_place.isEmpty())
        return;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame = isVisible() ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                  outer.right() - inner.right(), outer.bottom() - inner.bottom())
                                       : QMargins();
    const QRect client = _place.marginsRemoved(frame);
    setGeometry(QRect(client.topLeft(), client.size().expandedTo(minimumSizeHint())));
}

void EULAShower::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Framed by now, or once the window manager has answered.
    applyPlace();
    QTimer::singleShot(0, this, &EULAShower::applyPlace);
}

void EULAShower::reject()
{
}

void EULAShower::loadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    _eulaTxt->setHtml(QString::fromUtf8(file.readAll()));
}
