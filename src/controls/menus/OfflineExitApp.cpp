#include "controls/menus/OfflineExitApp.h"

#include <QLabel>
#include <QVBoxLayout>

OfflineExitApp::OfflineExitApp(bool &closing, const ViewContext &context, QWidget *parent)
    : OfflineMenuClass(TITLE, context, parent), _message(new QLabel(MESSAGE, this))
{
    closing = true;

    _message->setObjectName(QStringLiteral("message"));
    _message->setTextFormat(Qt::RichText);
    _message->setWordWrap(true);
    _message->setAlignment(Qt::AlignCenter);
    QFont large = _message->font();
    large.setPointSize(MESSAGE_POINTS);
    _message->setFont(large);
    content()->addWidget(_message, 1);
}
