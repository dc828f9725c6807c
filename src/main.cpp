#include <QApplication>

#include "QuennickMobile.h"
#include "controls/menus/StatusMenu.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));

    StatusMenu::Register();

    QuennickMobile window;
    window.show();
    return app.exec();
}
