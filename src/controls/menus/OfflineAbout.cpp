#include "controls/menus/OfflineAbout.h"

#include "QuennickSettings.h"
#include "chart/Chart.h"
#include "controls/menus/OfflineArt.h"
#include "dialogs/EULAShower.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OfflineAbout::OfflineAbout(const ViewContext &context, QWidget *parent)
    : OfflineMenuClass(TITLE, context, parent),
      _settings(context.settings()),
      _makerSite(context.makerSite.isEmpty() ? QUrl(DEFAULT_MAKER_SITE) : context.makerSite),
      _exit([](int code) { QCoreApplication::exit(code); }),
      _version(new QLabel(VERSION_LABEL + APP_VERSION, this)),
      _chartCredit(new QLabel(ChartCredit(), this)),
      _checkForUpdates(new QPushButton(CHECK_FOR_UPDATES, this)),
      _viewEula(new QPushButton(VIEW_EULA, this))
{
    const QSize logoSize = LogoSize(MainScreenWidth());
    const QImage logo = OfflineArt::Logo(logoSize);
    _logo = new PictureButton(logo, logo, this);
    _logo->setObjectName(QStringLiteral("logo"));
    _logo->setFixedSize(logoSize);
    connect(_logo, &QAbstractButton::clicked, this, &OfflineAbout::openMakerSite);

    _version->setObjectName(QStringLiteral("version"));
    _version->setTextFormat(Qt::RichText);
    _chartCredit->setObjectName(QStringLiteral("chartCredit"));
    _chartCredit->setTextFormat(Qt::RichText);
    _chartCredit->setAlignment(Qt::AlignCenter);
    _chartCredit->setWordWrap(true);
    _chartCredit->setOpenExternalLinks(true);

    _checkForUpdates->setObjectName(QStringLiteral("checkForUpdates"));
    // There is nothing to check against, so the button says so by being off.
    _checkForUpdates->setEnabled(false);
    _checkForUpdates->setAutoDefault(false);
    _viewEula->setObjectName(QStringLiteral("viewEula"));
    _viewEula->setAutoDefault(false);
    connect(_viewEula, &QPushButton::clicked, this, &OfflineAbout::viewEula);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_checkForUpdates);
    buttons->addSpacing(_gutter);
    buttons->addWidget(_viewEula);
    buttons->addStretch();

    content()->addWidget(_logo, 0, Qt::AlignHCenter);
    content()->addWidget(_version, 0, Qt::AlignHCenter);
    content()->addWidget(_chartCredit);
    content()->addStretch();
    content()->addLayout(buttons);
}

QSize OfflineAbout::LogoSize(int screenWidth)
{
    if (screenWidth == 1024 || screenWidth == 1280)
        return LARGE_LOGO;
    if (screenWidth == 800)
        return QSize(qRound(LARGE_LOGO.width() * 7 / 10.0), qRound(LARGE_LOGO.height() * 7 / 10.0));
    return OfflineArt::LOGO_SIZE;
}

QString OfflineAbout::ChartCredit()
{
    // Rich text takes link colours from the application, not the dialog.
    return QStringLiteral("<b>%1 Version %2<br/>(Source available from <a href=\"%3\" style=\"color:%4\">%3</a>)</b>")
        .arg(Chart::NAME.toHtmlEscaped(), Chart::VERSION.toHtmlEscaped(), CHART_SOURCE_SITE.toHtmlEscaped(),
             QColor(LINK).name());
}

void OfflineAbout::openMakerSite()
{
    // The address comes from the settings: only a web page is opened, never
    // a file or another program's scheme.
    const QString scheme = _makerSite.scheme().toLower();
    if (!_makerSite.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    QDesktopServices::openUrl(_makerSite);
}

void OfflineAbout::viewEula()
{
    if (_eulaWindow)
        return;
    _eulaWindow = new EULAShower(this);
    connect(_eulaWindow, &EULAShower::eulaAccept, this, [this] { eulaAnswered(true); });
    connect(_eulaWindow, &EULAShower::eulaDecline, this, [this] { eulaAnswered(false); });
    _eulaWindow->setEULAFile(QString(EULAShower::EULA_FILE));
    _eulaWindow->setWindowModality(Qt::ApplicationModal);
    // In the About box's own place: it leaves nothing of it half covered.
    _eulaWindow->PlaceOver(frameGeometry());
    _eulaWindow->show();
}

void OfflineAbout::eulaAnswered(bool accepted)
{
    EULAShower *eula = _eulaWindow;
    disconnect(eula, nullptr, this, nullptr);
    if (!accepted) {
        _exit(DECLINE_EXIT_CODE);
        return;
    }
    _settings.EULAAccepted = true;
    eula->hide();
    eula->deleteLater();
}
