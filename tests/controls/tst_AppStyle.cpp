// The stock widgets in the application's look: dark like the skinned panels,
// light text, the theme colour on what is ticked, and the shipped face.

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include "controls/AppFonts.h"
#include "controls/AppStyle.h"
#include "controls/FixedInk.h"
#include "controls/menus/LogItemsDialog.h"
#include "controls/menus/MonitorMenuClass.h"
#include "utils/Contrast.h"

namespace {

constexpr quint32 THEME = 0x2e8b57;

QImage shot(QWidget &w)
{
    w.show();
    QCoreApplication::processEvents();
    return w.grab().toImage();
}

// The mean lightness of a picture, 0 to 255.
int meanLightness(const QImage &image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightness();
    return int(sum / qMax<qint64>(1, qint64(image.width()) * image.height()));
}

int pixelsNear(const QImage &image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            n += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 60;
        }
    return n;
}

} // namespace

class TestAppStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AppStyle::Apply(THEME, 1); }
    void stockWidgetsAreDark_data();
    void stockWidgetsAreDark();
    void aTickedBoxShowsTheThemeColour();
    void ticksFollowANewThemeAtOnce();
    void aColourOfItsOwnFollowsItsGround();
    void selectionsFollowTheTheme();
    void textsUseTheShippedFace();
};

void TestAppStyle::stockWidgetsAreDark_data()
{
    using Make = std::function<QWidget *()>;
    QTest::addColumn<Make>("make");
    QTest::newRow("button") << Make([] { return new QPushButton(QStringLiteral("Disable")); });
    QTest::newRow("combo box") << Make([] {
        auto *c = new QComboBox;
        c->addItem(QStringLiteral("Every Day"));
        return c;
    });
    QTest::newRow("line edit") << Make([] { return new QLineEdit(QStringLiteral("1502")); });
    QTest::newRow("message box") << Make([] {
        return new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Vantrel"), QStringLiteral("Saved."));
    });
}

void TestAppStyle::stockWidgetsAreDark()
{
    QFETCH(std::function<QWidget *()>, make);
    std::unique_ptr<QWidget> w(make());
    w->resize(w->sizeHint().expandedTo(QSize(120, 30)));
    const QImage image = shot(*w);
    QVERIFY2(meanLightness(image) < 100, qPrintable(QString::number(meanLightness(image))));
    // Its text is drawn light on the dark ground.
    QVERIFY(pixelsNear(image, QColor(AppStyle::TEXT)) > 5);
}

void TestAppStyle::aTickedBoxShowsTheThemeColour()
{
    QCheckBox off(QStringLiteral("Battery Volts"));
    QCheckBox on(QStringLiteral("Battery Volts"));
    on.setChecked(true);
    const QImage offImage = shot(off);
    const QImage onImage = shot(on);
    // The tick adds accent to the box's own edge.
    const int before = pixelsNear(offImage, QColor(THEME));
    const int after = pixelsNear(onImage, QColor(THEME));
    QVERIFY2(after > before + 10, qPrintable(QStringLiteral("%1 then %2").arg(before).arg(after)));
}

namespace {

// A menu with a ticked box two levels down, as the Config pages hold theirs.
class TickMenu : public MonitorMenuClass
{
public:
    QCheckBox *box = nullptr;

protected:
    void createChildren() override
    {
        auto *page = new QWidget(this);
        page->setGeometry(rect());
        box = new QCheckBox(QStringLiteral("Enable Data Logging"), new QWidget(page));
        box->parentWidget()->resize(200, 40);
        box->resize(200, 30);
        box->setChecked(true);
    }
};

} // namespace

// No restart and no new window: a new theme colour reaches a tick at once,
// in a dialog with colours of its own and in a menu's nested page.
void TestAppStyle::ticksFollowANewThemeAtOnce()
{
    constexpr QRgb ORANGE = 0xFF8C00;
    LogItemsDialog dialog({{QStringLiteral("Battery Volts"), true, 4115}});
    const QImage before = shot(dialog);
    QVERIFY(pixelsNear(before, QColor(THEME)) > 10);
    QApplication::setPalette(AppStyle::Palette(QColor(ORANGE)));
    QCoreApplication::processEvents();
    const QImage after = dialog.grab().toImage();
    AppStyle::Apply(THEME, 1);
    QVERIFY(pixelsNear(after, QColor(ORANGE)) > 10);
    QCOMPARE(pixelsNear(after, QColor(THEME)), 0);

    // In a menu the tick is drawn in the menu's text colour on its colour.
    TickMenu menu;
    menu.resize(240, 60);
    menu.BuildChildren();
    menu.setColor(0x00FF00);
    menu.setTextColor(0x000000);
    shot(menu);
    QStyleOptionButton option;
    option.initFrom(menu.box);
    const QRect box = menu.box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, menu.box);
    const auto tick = [&] { return menu.box->grab(box.adjusted(3, 3, -3, -3)).toImage(); };
    QVERIFY(pixelsNear(tick(), QColor(Qt::black)) > 10);
    menu.setColor(0x000080);
    menu.setTextColor(0xEEEEEE);
    QCoreApplication::processEvents();
    QVERIFY(pixelsNear(tick(), QColor(0xEE, 0xEE, 0xEE)) > 10);
    QCOMPARE(pixelsNear(tick(), QColor(Qt::black)), 0);
}

// A warning's red stays red where it reads and takes a lighter red on a dark
// ground, at once and back again.
void TestAppStyle::aColourOfItsOwnFollowsItsGround()
{
    const QColor red(0xD0, 0x00, 0x00);
    QWidget page;
    QPalette p = page.palette();
    p.setColor(QPalette::Window, Qt::white);
    page.setPalette(p);
    auto *warning = new QLabel(QStringLiteral("Reboot required"), &page);
    FixedInk::Keep(warning, red);
    QCOMPARE(warning->palette().color(QPalette::WindowText), red);
    p.setColor(QPalette::Window, QColor(0x10, 0x10, 0x18));
    page.setPalette(p);
    const QColor onDark = warning->palette().color(QPalette::WindowText);
    QVERIFY2(onDark.red() > red.red() && onDark.green() == onDark.blue() && onDark.green() < onDark.red(),
             qPrintable(onDark.name()));
    QVERIFY(Contrast::Ratio(onDark, QColor(0x10, 0x10, 0x18)) >= 4.5);
    // Only its text colour is its own.
    QCOMPARE(warning->palette().color(QPalette::Window), QColor(0x10, 0x10, 0x18));
    p.setColor(QPalette::Window, Qt::white);
    page.setPalette(p);
    QCOMPARE(warning->palette().color(QPalette::WindowText), red);
}

void TestAppStyle::selectionsFollowTheTheme()
{
    for (QColor accent : {QColor(0xff8c00), QColor(0x1e3a8a)}) {
        const QPalette p = AppStyle::Palette(accent);
        QCOMPARE(p.color(QPalette::Highlight), accent);
        // The selected text reads on the accent.
        QVERIFY(qAbs(p.color(QPalette::HighlightedText).lightness() - accent.lightness()) > 80);
    }
}

void TestAppStyle::textsUseTheShippedFace()
{
    QVERIFY(AppFonts::Load());
    QCOMPARE(QFontInfo(QApplication::font()).family(), AppFonts::PANEL_FAMILY);
    QCOMPARE(QFontInfo(AppFonts::Panel(14, true)).family(), AppFonts::PANEL_FAMILY);
}

QTEST_MAIN(TestAppStyle)
#include "tst_AppStyle.moc"
