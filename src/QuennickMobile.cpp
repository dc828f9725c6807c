#include "QuennickMobile.h"

#include <QLabel>

QuennickMobile::QuennickMobile(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vantrel Charge Controller Monitor"));
    auto *empty = new QLabel(tr("No devices found yet."), this);
    empty->setAlignment(Qt::AlignCenter);
    setCentralWidget(empty);
    resize(800, 600);
}
