#include "QuennickMobile.h"

#include <QLabel>

QuennickSettings &QuennickMobile::AppSettings()
{
    // Made on first use, after the record's own constants.
    static QuennickSettings settings;
    return settings;
}

QuennickMobile::QuennickMobile(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vantrel Charge Controller Monitor"));
    auto *empty = new QLabel(tr("No devices found yet."), this);
    empty->setAlignment(Qt::AlignCenter);
    setCentralWidget(empty);
    resize(800, 600);
}
