// The layout check the view tests rely on: it must see a text cut by its own
// widget, by an ancestor's edge or by a widget above it, and must not
// complain of texts that fit or that a scroll area can reach.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "controls/PaintedTexts.h"
#include "support/LayoutCheck.h"

namespace {

// Paints two texts where it is told to.
class Painted : public QWidget, public PaintedTexts
{
public:
    using QWidget::QWidget;
    QList<Text> texts;
    QList<Text> paintedTexts() const override { return texts; }
};

QString problems(const QWidget &top)
{
    return LayoutCheck::Describe(LayoutCheck::Check(&top));
}

} // namespace

class TestLayoutCheck : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatCannotBeRead_data();
    void findsWhatCannotBeRead();
    void scrolledTextsCountAsReachable();
    void aWindowStaysOnItsScreen();
    void anOverlayLeavesWholeTexts();
};

void TestLayoutCheck::findsWhatCannotBeRead_data()
{
    using Build = std::function<void(QWidget &)>;
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("found"); // empty: nothing may be found

    QTest::newRow("label that fits") << Build([](QWidget &w) {
        auto *l = new QLabel(QStringLiteral("Monitoring..."), &w);
        l->setObjectName(QStringLiteral("state"));
        l->adjustSize();
    }) << QString();
    QTest::newRow("label too narrow") << Build([](QWidget &w) {
        auto *l = new QLabel(QStringLiteral("Device Not Available"), &w);
        l->setObjectName(QStringLiteral("state"));
        l->resize(40, 30);
    }) << QStringLiteral("state: \"Device Not Available\" needs");
    QTest::newRow("rich text that wraps too tall") << Build([](QWidget &w) {
        auto *l = new QLabel(QStringLiteral("<b>Energy</b>: 12.00 kWh<br/><b>Power</b>: 1234.00 W"), &w);
        l->setObjectName(QStringLiteral("info"));
        l->setWordWrap(true);
        l->resize(300, 8);
    }) << QStringLiteral("info:");
    QTest::newRow("button cut") << Build([](QWidget &w) {
        auto *b = new QPushButton(QStringLiteral("Disable"), &w);
        b->setObjectName(QStringLiteral("enableToggle"));
        b->resize(20, 30);
    }) << QStringLiteral("enableToggle: \"Disable\" needs");
    QTest::newRow("check box cut") << Build([](QWidget &w) {
        auto *b = new QCheckBox(QStringLiteral("Auto-detect Vantrels"), &w);
        b->setObjectName(QStringLiteral("autoDetect"));
        b->resize(60, 30);
    }) << QStringLiteral("autoDetect: \"Auto-detect Vantrels\" needs");
    QTest::newRow("short field hides what it takes") << Build([](QWidget &w) {
        auto *e = new QLineEdit(QStringLiteral("502"), &w);
        e->setObjectName(QStringLiteral("portField"));
        e->setMaxLength(5);
        e->resize(30, 30);
    }) << QStringLiteral("portField: \"00000\" needs");
    QTest::newRow("cut by the parent's edge") << Build([](QWidget &w) {
        auto *box = new QWidget(&w);
        box->setObjectName(QStringLiteral("box"));
        box->setGeometry(0, 0, 60, 40);
        auto *l = new QLabel(QStringLiteral("Battery"), box);
        l->setObjectName(QStringLiteral("title"));
        l->setGeometry(30, 0, 100, 30);
    }) << QStringLiteral("box/title: \"Battery\" cut by the edge of TestWindow/box");
    QTest::newRow("covered by a widget above") << Build([](QWidget &w) {
        auto *l = new QLabel(QStringLiteral("Energy"), &w);
        l->setObjectName(QStringLiteral("title"));
        l->setGeometry(10, 10, 100, 30);
        auto *plate = new QLabel(QStringLiteral("DEMO"), &w);
        plate->setObjectName(QStringLiteral("plate"));
        plate->setGeometry(0, 0, 200, 40);
    }) << QStringLiteral("title: \"Energy\" covered by TestWindow/plate");
    QTest::newRow("below a widget is not covered") << Build([](QWidget &w) {
        auto *plate = new QWidget(&w);
        plate->setAutoFillBackground(true);
        plate->setGeometry(0, 0, 200, 40);
        auto *l = new QLabel(QStringLiteral("Energy"), &w);
        l->setGeometry(10, 10, 100, 30);
        plate->lower();
        l->raise();
    }) << QString();
    QTest::newRow("an empty holder covers only by its children") << Build([](QWidget &w) {
        auto *l = new QLabel(QStringLiteral("Energy"), &w);
        l->setGeometry(10, 10, 100, 30);
        auto *holder = new QWidget(&w);
        holder->setGeometry(0, 0, 200, 200);
        auto *icon = new QLabel(holder);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setPixmap(QPixmap(20, 20));
        icon->setGeometry(150, 150, 20, 20);
    }) << QString();
    QTest::newRow("button without a text cut by the parent's edge") << Build([](QWidget &w) {
        auto *bar = new QWidget(&w);
        bar->setObjectName(QStringLiteral("bar"));
        bar->setGeometry(0, 0, 100, 30);
        auto *b = new QPushButton(bar);
        b->setObjectName(QStringLiteral("remove"));
        b->setGeometry(90, 5, 20, 20);
    }) << QStringLiteral("bar/remove: \"remove\" button cut by the edge of TestWindow/bar");
    QTest::newRow("button covered by a widget above") << Build([](QWidget &w) {
        auto *b = new QPushButton(&w);
        b->setToolTip(QStringLiteral("Shrink"));
        b->setGeometry(10, 10, 20, 20);
        auto *pane = new QWidget(&w);
        pane->setObjectName(QStringLiteral("pane"));
        pane->setAutoFillBackground(true);
        pane->setGeometry(0, 0, 25, 40);
    }) << QStringLiteral("\"Shrink\" button covered by TestWindow/pane");
    QTest::newRow("painted texts that run together") << Build([](QWidget &w) {
        auto *p = new Painted(&w);
        p->setObjectName(QStringLiteral("gauge"));
        p->setGeometry(0, 0, 150, 150);
        p->texts = {{QStringLiteral("23.5"), QRectF(40, 40, 30, 12), {}},
                    {QStringLiteral("18.75"), QRectF(60, 44, 34, 12), {}}};
    }) << QStringLiteral("gauge: \"18.75\" runs into \"23.5\"");
    QTest::newRow("painted text wider than its box") << Build([](QWidget &w) {
        auto *p = new Painted(&w);
        p->setObjectName(QStringLiteral("gauge"));
        p->setGeometry(0, 0, 240, 240);
        p->texts = {{QStringLiteral("x1000"), QRectF(165, 110, 54, 18), QRectF(165, 108, 50, 20)}};
    }) << QStringLiteral("gauge: \"x1000\" drawn at");
}

void TestLayoutCheck::findsWhatCannotBeRead()
{
    QFETCH(std::function<void(QWidget &)>, build);
    QFETCH(QString, found);
    QWidget window;
    window.setObjectName(QStringLiteral("TestWindow"));
    window.resize(400, 300);
    build(window);
    window.show();
    QCoreApplication::processEvents();
    const QString seen = problems(window);
    if (found.isEmpty())
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
    else
        QVERIFY2(seen.contains(found), qPrintable(QStringLiteral("expected \"%1\" in:\n%2").arg(found, seen)));
}

// A column that scrolls vertically reaches every row; a row wider than a
// view that cannot scroll sideways is cut.
void TestLayoutCheck::scrolledTextsCountAsReachable()
{
    QWidget window;
    window.setObjectName(QStringLiteral("TestWindow"));
    window.resize(300, 200);
    auto *area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("list"));
    area->setGeometry(0, 0, 300, 200);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("rows"));
    rows->resize(280, 2000);
    auto *last = new QLabel(QStringLiteral("Row 40"), rows);
    last->setObjectName(QStringLiteral("last"));
    last->setGeometry(0, 1950, 100, 30);
    area->setWidget(rows);
    window.show();
    QCoreApplication::processEvents();
    QVERIFY2(problems(window).isEmpty(), qPrintable(problems(window)));

    auto *wide = new QLabel(QStringLiteral("Disable"), rows);
    wide->setObjectName(QStringLiteral("wide"));
    wide->setGeometry(320, 0, 100, 30);
    wide->show();
    QCoreApplication::processEvents();
    QVERIFY2(problems(window).contains(QStringLiteral("wide: \"Disable\" cut by the edge")),
             qPrintable(problems(window)));
}

void TestLayoutCheck::aWindowStaysOnItsScreen()
{
    QWidget window;
    window.setObjectName(QStringLiteral("TestWindow"));
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(QRect(screen.topLeft() + QPoint(20, 20), QSize(200, 100)));
    window.show();
    QCoreApplication::processEvents();
    QVERIFY2(problems(window).isEmpty(), qPrintable(problems(window)));
    // Its frame past the bottom edge, as a client area as tall as the screen leaves it.
    window.setGeometry(QRect(screen.topLeft() + QPoint(20, 20), QSize(200, screen.height())));
    QCoreApplication::processEvents();
    QVERIFY2(problems(window).contains(QStringLiteral("TestWindow: \"\" the window at")), qPrintable(problems(window)));
}

// A pop-up over a row: the texts it hides whole or leaves whole pass, the
// one it cuts through does not.
void TestLayoutCheck::anOverlayLeavesWholeTexts()
{
    QWidget window;
    window.setObjectName(QStringLiteral("TestWindow"));
    const QPoint at = window.screen()->availableGeometry().topLeft() + QPoint(40, 40);
    window.setGeometry(QRect(at, QSize(400, 100)));
    auto *left = new QLabel(QStringLiteral("DEMO"), &window);
    left->setObjectName(QStringLiteral("name"));
    left->setGeometry(10, 10, 80, 30);
    auto *right = new QPushButton(QStringLiteral("View"), &window);
    right->setObjectName(QStringLiteral("view"));
    right->setGeometry(300, 10, 80, 30);
    window.show();
    QWidget overlay(nullptr, Qt::FramelessWindowHint);
    overlay.setObjectName(QStringLiteral("overlay"));
    // Over the middle: both whole.
    overlay.setGeometry(QRect(window.mapToGlobal(QPoint(100, 0)), QSize(190, 100)));
    overlay.show();
    QCoreApplication::processEvents();
    QString seen = LayoutCheck::Describe(LayoutCheck::CheckOverlay(&window, &overlay));
    QVERIFY2(seen.isEmpty(), qPrintable(seen));
    // Reaching over half of the button.
    overlay.setGeometry(QRect(window.mapToGlobal(QPoint(100, 0)), QSize(240, 100)));
    QCoreApplication::processEvents();
    seen = LayoutCheck::Describe(LayoutCheck::CheckOverlay(&window, &overlay));
    QVERIFY2(seen.contains(QStringLiteral("view: \"View\" button cut by the overlay overlay")), qPrintable(seen));
    QVERIFY2(!seen.contains(QStringLiteral("DEMO")), qPrintable(seen));
}

QTEST_MAIN(TestLayoutCheck)
#include "tst_LayoutCheck.moc"
