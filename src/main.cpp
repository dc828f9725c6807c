#include <QApplication>

#include "QuennickMobile.h"
#include "controls/menus/DataMenu.h"
#include "controls/menus/StatusMenu.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    // Ties the windows to the installed desktop entry (its name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));

    StatusMenu::Register();
    DataMenu::Register();

    QuennickMobile::Environment environment;
    environment.makerSite = QUrl(QStringLiteral(VANTREL_MAKER_SITE));
    QuennickMobile window(environment);
    QObject::connect(&window, &QuennickMobile::ended, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
