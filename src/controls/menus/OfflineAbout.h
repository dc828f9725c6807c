#pragma once

#include "controls/menus/OfflineMenuClass.h"

#include <QPointer>
#include <QUrl>

#include <functional>

struct QuennickSettings;
class EULAShower;
class PictureButton;
class QLabel;
class QPushButton;

// "About": the maker's logo (a link to the maker's site), the application's
// version, the chart component's version and where its source is offered,
// and the end-user agreement to read again.
class OfflineAbout : public OfflineMenuClass
{
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("About");
    // Shown whatever version the installed application carries.
    static inline const QString APP_VERSION = QStringLiteral("1.0.03");
    static inline const QString VERSION_LABEL = QStringLiteral("<b>Application Version </b>");
    static inline const QString CHECK_FOR_UPDATES = QStringLiteral("Check For Updates");
    static inline const QString VIEW_EULA = QStringLiteral("View EULA");
    // Example addresses; the maker's is a setting (see the constructor).
    static inline const QString DEFAULT_MAKER_SITE = QStringLiteral("https://www.example.com/");
    static inline const QString CHART_SOURCE_SITE = QStringLiteral("https://www.example.com/vantrel-chart/");
    // Declining the agreement from here ends the application with this code,
    // without saving.
    static constexpr int DECLINE_EXIT_CODE = -1;
    // The logo's size on main screens of exactly these widths (800: 0.7 of it).
    static constexpr QSize LARGE_LOGO{325, 185};

    // The agreement's acceptance is recorded in the context's settings;
    // clicking the logo opens the context's maker site (http or https only;
    // none given: DEFAULT_MAKER_SITE) in the system's browser.
    explicit OfflineAbout(const ViewContext &context, QWidget *parent = nullptr);

    // The logo's size on a main screen `screenWidth` pixels wide.
    static QSize LogoSize(int screenWidth);
    // The chart component's line: its name and version, and where its source is.
    static QString ChartCredit();

    QUrl makerSite() const { return _makerSite; }
    // How the application is ended when the agreement is declined here;
    // QCoreApplication::exit unless replaced.
    void setExitFunction(std::function<void(int)> exit) { _exit = std::move(exit); }
    // The agreement while it is shown over this dialog.
    EULAShower *eulaWindow() const { return _eulaWindow; }

private:
    void openMakerSite();
    void viewEula();
    void eulaAnswered(bool accepted);

    QuennickSettings &_settings;
    const QUrl _makerSite;
    std::function<void(int)> _exit;
    PictureButton *_logo;
    QLabel *_version;
    QLabel *_chartCredit;
    QPushButton *_checkForUpdates;
    QPushButton *_viewEula;
    QPointer<EULAShower> _eulaWindow;
};
