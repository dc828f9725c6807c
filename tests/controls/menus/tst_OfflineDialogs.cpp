#include <QtTest>

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBoundaryFinder>

#include "QuennickSettings.h"
#include "chart/Chart.h"
#include "controls/menus/OfflineAbout.h"
#include "controls/menus/OfflineArt.h"
#include "controls/menus/OfflineConfig.h"
#include "controls/menus/OfflineExitApp.h"
#include "controls/menus/StaticAddressTable.h"
#include "dialogs/EULAShower.h"
#include "events/DisconnectEvent.h"
#include "events/ReconnectEvent.h"
#include "events/VantrelEnableEvent.h"

#include <functional>

namespace {

// The views' context over a test's own settings record.
ViewContext in(QuennickSettings &settings, const QUrl &makerSite = {})
{
    return ViewContext(ViewScale{}, settings, 0, makerSite);
}

// The application window the dialogs pop up over.
struct Host
{
    QWidget window;

    Host()
    {
        window.setGeometry(40, 30, 960, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    template <class D>
    D *open(D *dialog)
    {
        dialog->PopUp(&window);
        if (!QTest::qWaitForWindowExposed(dialog))
            qWarning("dialog not exposed");
        return dialog;
    }
};

// Every event the Configuration dialog raises that reaches `source`, as text.
struct EventLog
{
    QStringList events;
    std::function<void(const VantrelEvent &)> onEvent;

    void listenOn(QObject *source)
    {
        for (const QString &type : {ReconnectEvent::RECONNECT, DisconnectEvent::DISCONNECT, VantrelEnableEvent::ENABLE,
                                    VantrelEnableEvent::DISABLE}) {
            VantrelEvent::Listen(source, type, nullptr, [this](VantrelEvent &e) {
                QString text = e.type();
                if (auto *d = dynamic_cast<DisconnectEvent *>(&e))
                    text += ' ' + d->ipAddr() + '|' + d->port();
                if (auto *v = dynamic_cast<VantrelEnableEvent *>(&e))
                    text += ' ' + v->ip;
                events << text;
                if (onEvent)
                    onEvent(e);
            });
        }
    }
};

template <class W>
QList<W *> named(QWidget *dialog, const char *name)
{
    return dialog->findChildren<W *>(QLatin1String(name));
}

template <class W>
W *one(QWidget *dialog, const char *name)
{
    W *w = dialog->findChild<W *>(QLatin1String(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}

QStringList texts(const QList<QLabel *> &labels)
{
    QStringList out;
    for (const QLabel *l : labels)
        out << l->text();
    return out;
}

void addEntry(OfflineConfig *dialog, const QString &address, const QString &port)
{
    auto *addressField = one<QLineEdit>(dialog, "addressField");
    auto *portField = one<QLineEdit>(dialog, "portField");
    addressField->setText(address);
    portField->setText(port);
    QTest::mouseClick(one<QPushButton>(dialog, "addButton"), Qt::LeftButton);
}

StaticAddressEntry entry(const QString &address, const QString &port, std::optional<bool> enabled = std::nullopt)
{
    return StaticAddressEntry{address, port, enabled};
}

QImage screenshot(QWidget *widget, const QString &name)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QString dir = qEnvironmentVariable("VANTREL_TEST_ARTIFACTS");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/vantrel-test-artifacts");
    dir += QStringLiteral("/dialogs");
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name);
    return image;
}

// The rectangle of `child` in the screenshot of `top`.
QRect inShot(const QWidget *child, const QWidget *top, const QImage &image)
{
    const qreal dpr = image.devicePixelRatio();
    return QRect(child->mapTo(top, QPoint(0, 0)) * dpr, child->size() * dpr);
}

bool near(QColor a, QColor b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Light text on the dark ground.
int lightPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) > 170;
    }
    return n;
}

int meanGray(const QImage &image, const QRect &area)
{
    qint64 sum = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return r.isEmpty() ? 0 : int(sum / (qint64(r.width()) * r.height()));
}

// Where the dialogs' ground and title bar are bare.
void checkFrame(const QImage &image, const QWidget *dialog)
{
    const QWidget *title = one<QLabel>(const_cast<QWidget *>(dialog), "title");
    const QRect titleRect = inShot(title, dialog, image);
    QVERIFY(lightPixels(image, titleRect) > 20);
    QVERIFY(near(image.pixelColor(image.width() * 3 / 4, titleRect.center().y()), QColor(OfflineMenuClass::TITLE_GROUND)));
    QVERIFY(near(image.pixelColor(6, image.height() - 6), QColor(OfflineMenuClass::GROUND)));
    QVERIFY(near(image.pixelColor(0, image.height() / 2), QColor(OfflineMenuClass::BORDER)));
}

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

using MakeDialog = std::function<OfflineMenuClass *(QuennickSettings &, bool &closing, QWidget *)>;

} // namespace

Q_DECLARE_METATYPE(MakeDialog)

class tst_OfflineDialogs : public QObject
{
    Q_OBJECT

private slots:
    void sizesFollowTheMainScreen();
    void sharedLookAndPlace_data();
    void sharedLookAndPlace();

    void autoDetectSwitch();
    void addAppendsAsTyped();
    void addRefusesBadInput_data();
    void addRefusesBadInput();
    void removeDeletesEveryMatchingEntry();
    void toggleSurvivesReopening();
    void configScreenshot();
    void askDeleteStaticEntry_data();
    void askDeleteStaticEntry();

    void aboutShowsFixedTexts();
    void aboutLogoOpensMakerSite();
    void aboutEulaAnswers_data();
    void aboutEulaAnswers();

    void exitAppSetsClosingAtOnce();
};

void tst_OfflineDialogs::sizesFollowTheMainScreen()
{
    QCOMPARE(OfflineAbout::LogoSize(1024), QSize(325, 185));
    QCOMPARE(OfflineAbout::LogoSize(1280), QSize(325, 185));
    QCOMPARE(OfflineAbout::LogoSize(800), QSize(228, 130));
    QCOMPARE(OfflineAbout::LogoSize(1920), OfflineArt::LOGO_SIZE);
    QCOMPARE(OfflineAbout::LogoSize(1023), OfflineArt::LOGO_SIZE);

    QCOMPARE(OfflineConfig::TableWidth(1022, 2.1), 735);
    QCOMPARE(OfflineConfig::TableWidth(800, 2), 700);
    QCOMPARE(OfflineConfig::TableWidth(1023, 2.2), 990);
    QCOMPARE(OfflineConfig::TableWidth(1920, 3), 1350);
}

void tst_OfflineDialogs::sharedLookAndPlace_data()
{
    QTest::addColumn<MakeDialog>("make");
    QTest::addColumn<QString>("title");

    QTest::newRow("configuration") << MakeDialog([](QuennickSettings &s, bool &, QWidget *p) -> OfflineMenuClass * {
        return new OfflineConfig(in(s), p);
    }) << "Configuration";
    QTest::newRow("about") << MakeDialog([](QuennickSettings &s, bool &, QWidget *p) -> OfflineMenuClass * {
        return new OfflineAbout(in(s, QUrl(OfflineAbout::DEFAULT_MAKER_SITE)), p);
    }) << "About";
    QTest::newRow("exit app") << MakeDialog([](QuennickSettings &, bool &c, QWidget *p) -> OfflineMenuClass * {
        return new OfflineExitApp(c, ViewContext(), p);
    }) << "Exit App";
}

// Centred over the window, at least 700 x 340, and put back after a move;
// the close button ends it.
void tst_OfflineDialogs::sharedLookAndPlace()
{
    QFETCH(MakeDialog, make);
    QFETCH(QString, title);

    Host host;
    QuennickSettings settings;
    bool closing = false;
    QPointer<OfflineMenuClass> dialog = host.open(make(settings, closing, &host.window));
    QCOMPARE(dialog->title(), title);
    QCOMPARE(dialog->windowTitle(), title);
    QVERIFY(dialog->isModal());
    QVERIFY(dialog->width() >= 700 && dialog->height() >= 340);
    QCOMPARE(dialog->font().pixelSize(), 22);

    const QPoint centre = host.window.mapToGlobal(host.window.rect().center());
    QVERIFY2((dialog->geometry().center() - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(dialog->geometry().center().x()).arg(dialog->geometry().center().y())));

    const QPoint placed = dialog->pos();
    dialog->move(placed + QPoint(60, 45));
    QTest::qWait(10);
    QCOMPARE(dialog->pos(), placed);

    auto *close = one<QAbstractButton>(dialog, "closeButton");
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(!dialog);
}

void tst_OfflineDialogs::autoDetectSwitch()
{
    Host host;
    QuennickSettings settings;
    settings.autoDetect = true;
    auto *dialog = host.open(new OfflineConfig(in(settings), &host.window));
    EventLog log;
    log.listenOn(dialog);
    QList<bool> seen; // what the root would read when the event comes
    log.onEvent = [&](const VantrelEvent &) { seen << settings.autoDetect; };

    auto *box = one<QCheckBox>(dialog, "autoDetect");
    QCOMPARE(box->text(), QStringLiteral("Auto-detect Vantrels"));
    QVERIFY(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    QVERIFY(!settings.autoDetect);
    QCOMPARE(log.events, QStringList({"Reconnect"}));
    QCOMPARE(seen, QList<bool>({false}));

    box->click();
    QVERIFY(settings.autoDetect);
    QCOMPARE(log.events.size(), 2);
    QCOMPARE(seen, QList<bool>({false, true}));
    dialog->close();
}

void tst_OfflineDialogs::addAppendsAsTyped()
{
    Host host;
    QuennickSettings settings;
    QVERIFY(!settings.manualIpAddresses);
    auto *dialog = host.open(new OfflineConfig(in(settings), &host.window));
    EventLog log;
    log.listenOn(dialog);
    // Reconnect and DisconnectEvent rise to the window; the toggles' events do not.
    EventLog windowLog;
    windowLog.listenOn(&host.window);
    qsizetype entriesAtEvent = -1;
    log.onEvent = [&](const VantrelEvent &) { entriesAtEvent = settings.manualIpAddresses->size(); };

    QCOMPARE(texts(named<QLabel>(dialog, "entryAddress")), QStringList());
    QCOMPARE(one<QLineEdit>(dialog, "portField")->text(), QStringLiteral("502"));

    addEntry(dialog, "10.0.0.7", "502");
    QVERIFY(settings.manualIpAddresses);
    QCOMPARE(settings.manualIpAddresses->size(), 1);
    QCOMPARE(settings.manualIpAddresses->at(0).ipAddress, QStringLiteral("10.0.0.7"));
    QCOMPARE(settings.manualIpAddresses->at(0).port, QStringLiteral("502"));
    QCOMPARE(log.events, QStringList({"Reconnect"}));
    QCOMPARE(entriesAtEvent, 1);
    QCOMPARE(windowLog.events, QStringList({"Reconnect"}));

    // The entry row starts afresh after every add.
    QCOMPARE(one<QLineEdit>(dialog, "addressField")->text(), QString());
    QCOMPARE(one<QLineEdit>(dialog, "portField")->text(), QStringLiteral("502"));

    addEntry(dialog, "vantrel.example.com", "8502");
    QCOMPARE(texts(named<QLabel>(dialog, "entryAddress")), QStringList({"10.0.0.7", "vantrel.example.com"}));
    QCOMPARE(texts(named<QLabel>(dialog, "entryPort")), QStringList({"502", "8502"}));
    QVERIFY(named<QLabel>(dialog, "entryAddress").first()->font().italic());
    QCOMPARE(named<QPushButton>(dialog, "removeButton").first()->text(), QStringLiteral("Remove"));
    QCOMPARE(named<QPushButton>(dialog, "enableToggle").first()->text(), QStringLiteral("Disable"));
    QVERIFY(!named<QPushButton>(dialog, "enableToggle").first()->isChecked());
    QCOMPARE(log.events.size(), 2);

    // The port field takes five characters at most.
    auto *port = one<QLineEdit>(dialog, "portField");
    port->clear();
    QTest::keyClicks(port, "123456");
    QCOMPARE(port->text(), QStringLiteral("12345"));
    dialog->close();
}

void tst_OfflineDialogs::addRefusesBadInput_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty address") << "" << "502" << StaticAddressTable::EMPTY_FIELD_ERROR;
    QTest::newRow("empty port") << "10.0.0.7" << "" << StaticAddressTable::EMPTY_FIELD_ERROR;
    QTest::newRow("bad address") << "10.0.0.300" << "502" << StaticAddressTable::ADDRESS_ERROR;
    QTest::newRow("markup as address") << "<b>x</b>" << "502" << StaticAddressTable::ADDRESS_ERROR;
    QTest::newRow("bad port") << "10.0.0.7" << "70000" << StaticAddressTable::PORT_ERROR;
}

// A message, no event, the table as it was, and the typed texts kept to be mended.
void tst_OfflineDialogs::addRefusesBadInput()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, message);

    Host host;
    QuennickSettings settings;
    settings.manualIpAddresses = QList<StaticAddressEntry>{entry("10.0.0.1", "502", false)};
    auto *dialog = host.open(new OfflineConfig(in(settings), &host.window));
    EventLog log;
    log.listenOn(dialog);

    addEntry(dialog, address, port);
    auto *box = one<QMessageBox>(dialog, "configError");
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(box->isModal());
    QCOMPARE(box->text(), message);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!dialog->findChild<QMessageBox *>());

    QVERIFY(log.events.isEmpty());
    QCOMPARE(settings.manualIpAddresses->size(), 1);
    QCOMPARE(settings.manualIpAddresses->at(0).enabled, std::optional<bool>(false));
    QCOMPARE(texts(named<QLabel>(dialog, "entryAddress")), QStringList({"10.0.0.1"}));
    QCOMPARE(one<QLineEdit>(dialog, "addressField")->text(), address);
    QCOMPARE(one<QLineEdit>(dialog, "portField")->text(), port);

    // An empty table comes into being on the first press of Add, whatever follows.
    QuennickSettings fresh;
    auto *second = host.open(new OfflineConfig(in(fresh), &host.window));
    addEntry(second, address, port);
    QVERIFY(fresh.manualIpAddresses.has_value());
    QVERIFY(fresh.manualIpAddresses->isEmpty());
    QTest::mouseClick(one<QMessageBox>(second, "configError")->button(QMessageBox::Ok), Qt::LeftButton);
    second->close();
    dialog->close();
}

void tst_OfflineDialogs::removeDeletesEveryMatchingEntry()
{
    Host host;
    QuennickSettings settings;
    settings.manualIpAddresses =
        QList<StaticAddressEntry>{entry("10.0.0.9", "502"), entry("10.0.0.5", "502", true)};
    auto *dialog = host.open(new OfflineConfig(in(settings), &host.window));
    EventLog log;
    log.listenOn(dialog);
    EventLog windowLog;
    windowLog.listenOn(&host.window);
    QList<qsizetype> entriesAtEvent;
    log.onEvent = [&](const VantrelEvent &) { entriesAtEvent << settings.manualIpAddresses->size(); };

    addEntry(dialog, "10.0.0.5", "502");
    QCOMPARE(named<QPushButton>(dialog, "removeButton").size(), 3);
    log.events.clear();
    windowLog.events.clear();
    entriesAtEvent.clear();

    one<QLineEdit>(dialog, "addressField")->setText("typed, not added");
    one<QLineEdit>(dialog, "portField")->setText("1");
    QTest::mouseClick(named<QPushButton>(dialog, "removeButton").at(2), Qt::LeftButton);
    const QStringList expected = {"DisconnectEvent 10.0.0.5|502", "DisconnectEvent 10.0.0.5|502"};
    QCOMPARE(log.events, expected);
    QCOMPARE(windowLog.events, expected);
    QCOMPARE(entriesAtEvent, QList<qsizetype>({1, 1}));
    QCOMPARE(settings.manualIpAddresses->size(), 1);
    QCOMPARE(texts(named<QLabel>(dialog, "entryAddress")), QStringList({"10.0.0.9"}));
    QCOMPARE(one<QLineEdit>(dialog, "addressField")->text(), QString());
    QCOMPARE(one<QLineEdit>(dialog, "portField")->text(), QStringLiteral("502"));

    QTest::mouseClick(named<QPushButton>(dialog, "removeButton").at(0), Qt::LeftButton);
    QCOMPARE(log.events.last(), QStringLiteral("DisconnectEvent 10.0.0.9|502"));
    QVERIFY(settings.manualIpAddresses->isEmpty());
    QVERIFY(named<QPushButton>(dialog, "removeButton").isEmpty());
    dialog->close();
}

void tst_OfflineDialogs::toggleSurvivesReopening()
{
    Host host;
    QuennickSettings settings;
    settings.manualIpAddresses =
        QList<StaticAddressEntry>{entry("10.0.0.5", "502"), entry("10.0.0.5", "502"), entry("b.local", "1502", true)};
    QPointer<OfflineConfig> dialog = host.open(new OfflineConfig(in(settings), &host.window));
    EventLog log;
    log.listenOn(dialog);
    EventLog windowLog;
    windowLog.listenOn(&host.window);

    // The second of two equal entries: only its row changes.
    QPushButton *toggle = named<QPushButton>(dialog, "enableToggle").at(1);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(log.events, QStringList({"VANTRELENABLEEVENT_DISABLE 10.0.0.5:502"}));
    QVERIFY(windowLog.events.isEmpty());
    QCOMPARE(toggle->text(), QStringLiteral("Enable"));
    QVERIFY(toggle->isChecked());
    QVERIFY(!settings.manualIpAddresses->at(0).enabled.has_value());
    QCOMPARE(settings.manualIpAddresses->at(1).enabled, std::optional<bool>(false));
    QCOMPARE(named<QPushButton>(dialog, "enableToggle").at(0)->text(), QStringLiteral("Disable"));

    dialog->close();
    QTRY_VERIFY(!dialog);

    dialog = host.open(new OfflineConfig(in(settings), &host.window));
    log.events.clear();
    log.listenOn(dialog);
    const QList<QPushButton *> toggles = named<QPushButton>(dialog, "enableToggle");
    QCOMPARE(toggles.size(), 3);
    QCOMPARE(toggles[1]->text(), QStringLiteral("Enable"));
    QVERIFY(toggles[1]->isChecked());
    QCOMPARE(toggles[2]->text(), QStringLiteral("Disable"));
    QVERIFY(!toggles[2]->isChecked());

    QTest::mouseClick(toggles[1], Qt::LeftButton);
    QCOMPARE(log.events, QStringList({"VANTRELENABLEEVENT_ENABLE 10.0.0.5:502"}));
    QCOMPARE(settings.manualIpAddresses->at(1).enabled, std::optional<bool>(true));
    QCOMPARE(toggles[1]->text(), QStringLiteral("Disable"));
    QVERIFY(!toggles[1]->isChecked());
    dialog->close();
}

void tst_OfflineDialogs::configScreenshot()
{
    Host host;
    QuennickSettings settings;
    settings.autoDetect = true;
    settings.manualIpAddresses =
        QList<StaticAddressEntry>{entry("192.168.1.20", "502", true), entry("vantrel.example.com", "8502", false)};
    auto *dialog = host.open(new OfflineConfig(in(settings), &host.window));
    QCOMPARE(one<QLabel>(dialog, "staticAddresses")->text(), QStringLiteral("Static IP Addresses"));
    const QList<QLabel *> headings = one<QWidget>(dialog, "rows")->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(headings.at(0)->text(), OfflineConfig::ADDRESS_HEADING);
    QCOMPARE(headings.at(1)->text(), OfflineConfig::PORT_HEADING);
    auto *area = one<QScrollArea>(dialog, "tableArea");
    auto *table = one<QFrame>(dialog, "table");
    // At least the width the screen asks for; more where the columns need it.
    QVERIFY(table->width() >= OfflineConfig::TableWidth(dialog->MainScreenWidth(), 2));
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    const QImage image = screenshot(dialog, QStringLiteral("configuration.png"));
    checkFrame(image, dialog);

    // Light text for the check box, the label and each entry.
    QVERIFY(lightPixels(image, inShot(one<QCheckBox>(dialog, "autoDetect"), dialog, image)) > 40);
    for (QLabel *label : named<QLabel>(dialog, "entryAddress"))
        QVERIFY(lightPixels(image, inShot(label, dialog, image)) > 40);
    for (QLabel *label : headings.mid(0, 2))
        QVERIFY(lightPixels(image, inShot(label, dialog, image)) > 40);
    // The table's frame is drawn.
    const QRect areaRect = inShot(table, dialog, image);
    QVERIFY(qGray(image.pixel(areaRect.left(), areaRect.center().y())) > 150);

    // The pressed toggle (disabled entry) looks unlike the released one.
    const QList<QPushButton *> toggles = named<QPushButton>(dialog, "enableToggle");
    const int released = meanGray(image, inShot(toggles[0], dialog, image).adjusted(3, 3, -3, -3));
    const int pressed = meanGray(image, inShot(toggles[1], dialog, image).adjusted(3, 3, -3, -3));
    QVERIFY2(qAbs(released - pressed) >= 8, qPrintable(QStringLiteral("%1 vs %2").arg(released).arg(pressed)));
    dialog->close();
}

void tst_OfflineDialogs::askDeleteStaticEntry_data()
{
    QTest::addColumn<int>("answer"); // a standard button, or 0 for Escape
    QTest::addColumn<bool>("yes");

    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    QTest::newRow("escape") << 0 << false;
}

void tst_OfflineDialogs::askDeleteStaticEntry()
{
    QFETCH(int, answer);
    QFETCH(bool, yes);

    Host host;
    QList<bool> answers;
    QPointer<QMessageBox> box =
        OfflineConfig::AskDeleteStaticEntry(&host.window, [&](bool y) { answers << y; });
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QCOMPARE(box->windowTitle(), QStringLiteral("Delete Static IP entry?"));
    QCOMPARE(box->text(), QStringLiteral("This will remove this device from the Static IP table you configured in "
                                         "Application-\u2060>Configuration. Are you sure you want to continue?"));
    // However narrow the box, the menu's path is not broken at its hyphen.
    const QString text = box->text();
    const qsizetype from = text.indexOf(u"Application");
    const qsizetype to = text.indexOf(u"Configuration") + qsizetype(strlen("Configuration"));
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    for (qsizetype at = lines.toNextBoundary(); at >= 0; at = lines.toNextBoundary())
        QVERIFY2(at <= from || at >= to || !(lines.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity),
                 qPrintable(QStringLiteral("a break at %1: \"%2|%3\"").arg(at).arg(text.mid(from, at - from), text.mid(at, to - at))));
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    QVERIFY(box->isModal());
    QVERIFY(answers.isEmpty());

    if (answer)
        QTest::mouseClick(box->button(QMessageBox::StandardButton(answer)), Qt::LeftButton);
    else
        QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(answers, QList<bool>({yes}));
    QTRY_VERIFY(!box);
}

void tst_OfflineDialogs::aboutShowsFixedTexts()
{
    Host host;
    QuennickSettings settings;
    QCoreApplication::setApplicationVersion(QStringLiteral("9.9.9"));
    auto *dialog = host.open(new OfflineAbout(in(settings, QUrl(OfflineAbout::DEFAULT_MAKER_SITE)), &host.window));

    QCOMPARE(one<QLabel>(dialog, "version")->text(), QStringLiteral("<b>Application Version </b>1.0.03"));
    const QString credit = one<QLabel>(dialog, "chartCredit")->text();
    QVERIFY(credit.startsWith(QStringLiteral("<b>") + Chart::NAME + QStringLiteral(" Version ") + Chart::VERSION + "<br/>"));
    QVERIFY(credit.contains(QStringLiteral("(Source available from <a href=\"%1\"").arg(OfflineAbout::CHART_SOURCE_SITE)));
    QVERIFY(one<QLabel>(dialog, "chartCredit")->openExternalLinks());
    QCOMPARE(one<QPushButton>(dialog, "checkForUpdates")->text(), QStringLiteral("Check For Updates"));
    QCOMPARE(one<QPushButton>(dialog, "viewEula")->text(), QStringLiteral("View EULA"));

    auto *logo = one<QAbstractButton>(dialog, "logo");
    QCOMPARE(logo->size(), OfflineAbout::LogoSize(dialog->MainScreenWidth()));
    QCOMPARE(logo->cursor().shape(), Qt::PointingHandCursor);

    const QImage image = screenshot(dialog, QStringLiteral("about.png"));
    checkFrame(image, dialog);
    const QRect logoRect = inShot(logo, dialog, image);
    const auto logoPoint = [&](qreal x, qreal y) {
        return image.pixelColor(logoRect.left() + int(x * logoRect.width() / OfflineArt::LOGO_SIZE.width()),
                                logoRect.top() + int(y * logoRect.height() / OfflineArt::LOGO_SIZE.height()));
    };
    QVERIFY(near(logoPoint(80, 62), QColor(OfflineArt::LOGO_SUN)));   // the sun
    QVERIFY(near(logoPoint(169, 62), QColor(OfflineArt::LOGO_CELL))); // the first charge bar
    QVERIFY(near(logoPoint(40, 100), QColor(OfflineArt::LOGO_GROUND)));
    QVERIFY(lightPixels(image, QRect(logoRect.left(), logoRect.top() + logoRect.height() * 2 / 3, logoRect.width(),
                                     logoRect.height() / 3)) > 200); // the name
    QVERIFY(lightPixels(image, inShot(one<QLabel>(dialog, "version"), dialog, image)) > 60);
    const QRect creditRect = inShot(one<QLabel>(dialog, "chartCredit"), dialog, image);
    QVERIFY(lightPixels(image, creditRect) > 60);
    // The link is drawn in the light link colour, readable on the ground.
    int linkPixels = 0;
    for (int y = creditRect.top(); y <= creditRect.bottom(); ++y) {
        for (int x = creditRect.left(); x <= creditRect.right(); ++x)
            linkPixels += near(image.pixelColor(x, y), QColor(OfflineMenuClass::LINK), 30);
    }
    QVERIFY(linkPixels > 100);
    dialog->close();
}

void tst_OfflineDialogs::aboutLogoOpensMakerSite()
{
    UrlCatcher catcher;
    for (const char *scheme : {"http", "https", "ftp"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");

    Host host;
    QuennickSettings settings;
    const QUrl site(QStringLiteral("https://maker.example.org/vantrel"));
    auto *dialog = host.open(new OfflineAbout(in(settings, site), &host.window));
    QCOMPARE(dialog->makerSite(), site);
    QTest::mouseClick(one<QAbstractButton>(dialog, "logo"), Qt::LeftButton);
    QCOMPARE(catcher.urls, QList<QUrl>({site}));
    dialog->close();

    // A setting that is not a web address opens nothing.
    auto *other = host.open(new OfflineAbout(in(settings, QUrl(QStringLiteral("ftp://maker.example.org/"))), &host.window));
    QTest::mouseClick(one<QAbstractButton>(other, "logo"), Qt::LeftButton);
    QCOMPARE(catcher.urls.size(), 1);
    other->close();

    for (const char *scheme : {"http", "https", "ftp"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void tst_OfflineDialogs::aboutEulaAnswers_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accept") << true;
    QTest::newRow("decline") << false;
}

// Accepting records the acceptance; declining ends the application at once
// with -1 and records nothing.
void tst_OfflineDialogs::aboutEulaAnswers()
{
    QFETCH(bool, accept);

    Host host;
    QuennickSettings settings;
    settings.EULAAccepted = false;
    auto *dialog = host.open(new OfflineAbout(in(settings, QUrl(OfflineAbout::DEFAULT_MAKER_SITE)), &host.window));
    QList<int> exits;
    dialog->setExitFunction([&](int code) { exits << code; });

    QVERIFY(!dialog->eulaWindow());
    QTest::mouseClick(one<QPushButton>(dialog, "viewEula"), Qt::LeftButton);
    QPointer<EULAShower> eula = dialog->eulaWindow();
    QVERIFY(eula);
    QVERIFY(QTest::qWaitForWindowExposed(eula));
    QVERIFY(eula->isModal());
    QVERIFY(eula->isAncestorOf(dialog) == false && eula->parentWidget() == dialog);
    // A second press while it is up opens no second agreement.
    one<QPushButton>(dialog, "viewEula")->click();
    QCOMPARE(dialog->findChildren<EULAShower *>().size(), 1);

    auto *button = eula->findChild<QPushButton *>(QLatin1String(accept ? "AcceptBtn" : "declineBtn"));
    QTest::mouseClick(button, Qt::LeftButton);
    if (accept) {
        QVERIFY(settings.EULAAccepted);
        QVERIFY(exits.isEmpty());
        QTRY_VERIFY(!eula);
        QVERIFY(dialog->isVisible());
    } else {
        QVERIFY(!settings.EULAAccepted);
        QCOMPARE(exits, QList<int>({-1}));
        // Nothing more listens once answered.
        QTest::mouseClick(eula->findChild<QPushButton *>(QStringLiteral("AcceptBtn")), Qt::LeftButton);
        QVERIFY(!settings.EULAAccepted);
        QCOMPARE(exits.size(), 1);
    }
    dialog->close();
}

void tst_OfflineDialogs::exitAppSetsClosingAtOnce()
{
    Host host;
    bool closing = false;
    QPointer<OfflineExitApp> dialog = new OfflineExitApp(closing, ViewContext(), &host.window);
    QVERIFY(closing);
    host.open(dialog.data());

    auto *message = one<QLabel>(dialog, "message");
    QCOMPARE(message->text(), QStringLiteral("<b>Saving Data...... Closing Application... </b>"));
    QCOMPARE(message->font().pointSize(), 40);

    const QImage image = screenshot(dialog, QStringLiteral("exit-app.png"));
    checkFrame(image, dialog);
    QVERIFY(lightPixels(image, inShot(message, dialog, image)) > 800);
    // Large type: the ink stands far taller than the title's.
    const QRect messageRect = inShot(message, dialog, image);
    int top = -1, bottom = -1;
    for (int y = messageRect.top(); y <= messageRect.bottom(); ++y) {
        if (lightPixels(image, QRect(messageRect.left(), y, messageRect.width(), 1)) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    QVERIFY(bottom - top >= 35);

    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
    QVERIFY(closing);
}

QTEST_MAIN(tst_OfflineDialogs)
#include "tst_OfflineDialogs.moc"
