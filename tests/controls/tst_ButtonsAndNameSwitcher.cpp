#include <QtTest>

#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "controls/DeleteButton.h"
#include "controls/MetalButtonSkin.h"
#include "controls/VantrelNameWindow.h"
#include "events/VantrelSwitchPanelEvent.h"
#include "support/ViewArtifacts.h"
#include "utils/TextUtil.h"

namespace {

// A skin drawn over white, so alpha shows as lightness.
QImage skinOverWhite(const QString &skin, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MetalButtonSkin::Draw(painter, skin, w, h);
    return image;
}

} // namespace

class TestButtonsAndNameSwitcher : public QObject
{
    Q_OBJECT

private slots:
    void metalSkinPixels_data();
    void metalSkinPixels();
    void metalSkinFollowsButtonState();
    void metalButtonScreenshot();
    void deleteButtonSkins();

    void namesAreListedOnceAndEnableTheDropButton();
    void textColourFollowsTheThemeColour_data();
    void textColourFollowsTheThemeColour();
    void longNameShrinksInHalfSteps();
    void nameIsShownAsTextNotMarkup();
    void dropMenuListsNamesInOrderAndSwitches();
    void nameSwitcherScreenshot();
};

void TestButtonsAndNameSwitcher::metalSkinPixels_data()
{
    // Grey level and alpha of each part; alpha -1: the part is not drawn.
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("fill");
    QTest::addColumn<double>("fillAlpha");
    QTest::addColumn<int>("border");
    QTest::addColumn<double>("borderAlpha");
    QTest::addColumn<int>("highlight");
    QTest::addColumn<double>("highlightAlpha");

    QTest::newRow("up") << "upSkin" << 0 << 0.0 << 0 << 0.6 << 255 << 0.6;
    QTest::newRow("over") << "overSkin" << 0x44 << 0.5 << 0 << 0.6 << 255 << 0.6;
    QTest::newRow("down") << "downSkin" << 0x44 << 0.5 << 0 << 0.75 << 0 << 0.0;
    QTest::newRow("disabled") << "disabledSkin" << 0 << 0.0 << 0 << 0.75 << 255 << 0.75;
    QTest::newRow("selected up") << "selectedUpSkin" << 0 << 0.25 << 0 << 1.0 << 0 << 0.75;
    QTest::newRow("selected over") << "selectedOverSkin" << 0x44 << 0.5 << 0 << 0.75 << 0 << 0.0;
    QTest::newRow("selected down") << "selectedDownSkin" << 0x44 << 0.5 << 0 << 0.75 << 0 << 0.0;
    QTest::newRow("other name") << "selectedDisabledSkin" << 0 << 0.0 << 0 << -1.0 << 0 << -1.0;
}

void TestButtonsAndNameSwitcher::metalSkinPixels()
{
    QFETCH(QString, skin);
    QFETCH(int, fill);
    QFETCH(double, fillAlpha);
    QFETCH(int, border);
    QFETCH(double, borderAlpha);
    QFETCH(int, highlight);
    QFETCH(double, highlightAlpha);
    const int w = 100, h = 25;
    const QImage image = skinOverWhite(skin, w, h);
    ViewArtifacts::Save(image.scaled(w * 4, h * 4), QStringLiteral("metal-skin-") + skin);

    const auto over = [](int grey, double alpha, int under) {
        return alpha < 0 ? under : qRound(grey * alpha + under * (1 - alpha));
    };
    const int ground = over(fill, fillAlpha, 255);
    const auto expect = [&](QPoint p, int grey, const char *part) {
        const int got = qGray(image.pixel(p));
        QVERIFY2(qAbs(got - grey) <= 2, qPrintable(QStringLiteral("%1 %2 at %3,%4: %5, expected %6")
                                                       .arg(skin, QLatin1String(part))
                                                       .arg(p.x())
                                                       .arg(p.y())
                                                       .arg(got)
                                                       .arg(grey)));
    };
    expect(QPoint(w / 2, h / 2), ground, "fill");
    // Left, top and right edges carry the border; the bottom row does not.
    for (QPoint p : {QPoint(0, h / 2), QPoint(w / 2, 0), QPoint(w - 1, h / 2)})
        expect(p, over(border, borderAlpha, ground), "border");
    expect(QPoint(w / 2, h - 1), ground, "bottom");
    // The highlight runs one pixel inside the left, top and right edges.
    for (QPoint p : {QPoint(1, h / 2), QPoint(w / 2, 1), QPoint(w - 2, h / 2)})
        expect(p, over(highlight, highlightAlpha, ground), "highlight");
}

void TestButtonsAndNameSwitcher::metalSkinFollowsButtonState()
{
    QCOMPARE(MetalButtonSkin::SkinName(true, false, false, false), QStringLiteral("upSkin"));
    QCOMPARE(MetalButtonSkin::SkinName(true, false, false, true), QStringLiteral("overSkin"));
    QCOMPARE(MetalButtonSkin::SkinName(true, false, true, true), QStringLiteral("downSkin"));
    QCOMPARE(MetalButtonSkin::SkinName(true, true, false, false), QStringLiteral("selectedUpSkin"));
    QCOMPARE(MetalButtonSkin::SkinName(true, true, false, true), QStringLiteral("selectedOverSkin"));
    QCOMPARE(MetalButtonSkin::SkinName(true, true, true, true), QStringLiteral("selectedDownSkin"));
    QCOMPARE(MetalButtonSkin::SkinName(false, false, false, true), QStringLiteral("disabledSkin"));

    // A selected up button: black 25 % fill, opaque black border, black 75 % highlight.
    const auto selected = MetalButtonSkin::ColorsFor(QStringLiteral("selectedUpSkin"));
    QCOMPARE(selected.fill->rgba(), qRgba(0, 0, 0, 64));
    QCOMPARE(selected.border->alphaF(), 1.0f);
    QCOMPARE(selected.highlight->alpha(), 191);
    const auto over = MetalButtonSkin::ColorsFor(QStringLiteral("selectedOverSkin"));
    QCOMPARE(over.fill->rgb(), qRgb(0x44, 0x44, 0x44));
    QCOMPARE(over.highlight->alpha(), 0);
}

void TestButtonsAndNameSwitcher::metalButtonScreenshot()
{
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, QColor(0x00FF00));
    host.setPalette(palette);
    host.resize(320, 40);
    MetalButton normal(QStringLiteral("Status"), &host);
    normal.setGeometry(5, 5, 100, 25);
    MetalButton selected(QStringLiteral("Data"), &host);
    selected.setCheckable(true);
    selected.setChecked(true);
    selected.setGeometry(110, 5, 100, 25);
    MetalButton disabled(QStringLiteral("Config"), &host);
    disabled.setEnabled(false);
    disabled.setGeometry(215, 5, 100, 25);
    // Keep the pointer off the buttons so none draws its "over" skin.
    QCursor::setPos(host.mapToGlobal(QPoint(600, 600)));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QCOMPARE(normal.CurrentSkinName(), QStringLiteral("upSkin"));
    QCOMPARE(selected.CurrentSkinName(), QStringLiteral("selectedUpSkin"));
    const QImage image = ViewArtifacts::Grab(host);
    QVERIFY(ViewArtifacts::Save(image, QStringLiteral("metal-buttons")));
    // The selected button's border is opaque black; the up button's middle
    // lets the green through; each label leaves dark pixels.
    QCOMPARE(qGray(image.pixel(110, 17)), 0);
    QVERIFY(ViewArtifacts::HasColorNear(image, QRect(20, 15, 10, 5), QColor(0x00FF00), 4));
    QVERIFY(ViewArtifacts::DistinctColors(image, QRect(20, 8, 80, 18)) > 4);
}

void TestButtonsAndNameSwitcher::deleteButtonSkins()
{
    DeleteButton button;
    button.resize(25, 25);
    QCOMPARE(button.CurrentSkin(), DeleteButton::SKIN_UP);
    const QImage up = ViewArtifacts::Grab(button);
    button.setDown(true);
    QCOMPARE(button.CurrentSkin(), DeleteButton::SKIN_DOWN);
    button.setDown(false);
    button.setEnabled(false);
    QCOMPARE(button.CurrentSkin(), DeleteButton::SKIN_DISABLED);
    const QImage disabled = ViewArtifacts::Grab(button);
    ViewArtifacts::Save(up, QStringLiteral("delete-button-up"));
    ViewArtifacts::Save(disabled, QStringLiteral("delete-button-disabled"));

    // The up skin is red, the disabled one grey; both draw a light cross.
    const QColor upMiddle = up.pixelColor(6, 12);
    QVERIFY(upMiddle.red() > upMiddle.green() + 60);
    const QColor greyMiddle = disabled.pixelColor(6, 12);
    QVERIFY(qAbs(greyMiddle.red() - greyMiddle.green()) < 12);
    QVERIFY(qGray(up.pixel(12, 12)) > 200);
}

void TestButtonsAndNameSwitcher::namesAreListedOnceAndEnableTheDropButton()
{
    VantrelNameWindow window;
    QVERIFY(!window.DropButton()->isEnabled());
    window.AddVantrel(QStringLiteral("Shed"));
    window.AddVantrel(QStringLiteral("Shed"));
    QCOMPARE(window.Names(), QStringList{QStringLiteral("Shed")});
    QVERIFY(!window.DropButton()->isEnabled());
    window.AddVantrel(QStringLiteral("Barn"));
    QVERIFY(window.DropButton()->isEnabled());
    window.RemoveVantrel(QStringLiteral("Shed"));
    QVERIFY(window.DropButton()->isEnabled());
    window.RemoveVantrel(QStringLiteral("Nobody"));
    QVERIFY(window.DropButton()->isEnabled());
    window.RemoveVantrel(QStringLiteral("Barn"));
    QVERIFY(window.Names().isEmpty());
    QVERIFY(!window.DropButton()->isEnabled());
}

void TestButtonsAndNameSwitcher::textColourFollowsTheThemeColour_data()
{
    QTest::addColumn<quint32>("color");
    QTest::addColumn<quint32>("text");
    QTest::newRow("sum 229") << quint32(0x0000E5) << quint32(0xEEEEEE);
    QTest::newRow("sum 230") << quint32(0x0000E6) << quint32(0x000000);
    QTest::newRow("default green") << quint32(0x00FF00) << quint32(0x000000);
    QTest::newRow("navy") << quint32(0x000080) << quint32(0xEEEEEE);
}

void TestButtonsAndNameSwitcher::textColourFollowsTheThemeColour()
{
    QFETCH(quint32, color);
    QFETCH(quint32, text);
    VantrelNameWindow window;
    window.color(color);
    QCOMPARE(window.TextColor(), text);
    const QColor drawn = window.NameLabel()->palette().color(QPalette::WindowText);
    if (color == 0x0000E6) {
        // Black on this blue is 2.1:1: the name is drawn in a light grey
        // instead (at least #B5B5B5 to reach 4.95:1 with its margin).
        QVERIFY2(drawn.red() == drawn.green() && drawn.green() == drawn.blue() && drawn.red() >= 0xB5,
                 qPrintable(drawn.name()));
    } else {
        QCOMPARE(drawn.rgb() & 0xFFFFFF, text);
    }
}

void TestButtonsAndNameSwitcher::longNameShrinksInHalfSteps()
{
    VantrelNameWindow window;
    window.resize(162, 75);
    window.SetVantrelName(QStringLiteral("Pump"));
    QCOMPARE(window.NameLabel()->font().pointSizeF(), 30.0);

    const QString longName = QStringLiteral("North Field Battery Shed");
    window.SetVantrelName(longName);
    const qreal size = window.NameLabel()->font().pointSizeF();
    QVERIFY(size < 30);
    QCOMPARE(std::fmod(30 - size, 0.5), 0.0);
    QVERIFY(TextUtil::getTextWidth(longName, size, window.NameLabel()) <= window.NameLabel()->width());
    QVERIFY(TextUtil::getTextWidth(longName, size + 0.5, window.NameLabel()) > window.NameLabel()->width());

    // A short name after it is shown at full size again.
    window.SetVantrelName(QStringLiteral("Pump"));
    QCOMPARE(window.NameLabel()->font().pointSizeF(), 30.0);
}

void TestButtonsAndNameSwitcher::nameIsShownAsTextNotMarkup()
{
    VantrelNameWindow window;
    window.resize(162, 75);
    window.SetVantrelName(QStringLiteral("<b>A&B</b>"));
    QCOMPARE(window.VantrelName(), QStringLiteral("<b>A&B</b>"));
    QCOMPARE(TextUtil::plainText(window.NameLabel()->text(), Qt::RichText), QStringLiteral("<b>A&B</b>"));
}

void TestButtonsAndNameSwitcher::dropMenuListsNamesInOrderAndSwitches()
{
    VantrelNameWindow window;
    window.resize(162, 75);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList names{QStringLiteral("Shed"), QStringLiteral("Barn & Yard"), QStringLiteral("Cabin")};
    for (const QString &name : names)
        window.AddVantrel(name);
    QStringList switched;
    VantrelEvent::Listen<VantrelSwitchPanelEvent>(&window, VantrelSwitchPanelEvent::SWITCH_PANELS, &window,
                                                  [&](VantrelSwitchPanelEvent &e) { switched << e.toPanel; });

    QTest::mouseClick(window.DropButton(), Qt::LeftButton);
    QMenu *menu = window.LastMenu();
    QVERIFY(menu);
    QStringList shown;
    for (QAction *item : menu->actions())
        shown << item->data().toString();
    QCOMPARE(shown, names);
    menu->actions().at(1)->trigger();
    QCOMPARE(switched, QStringList{names.at(1)});

    // A name added later is in the next menu.
    menu->close();
    window.AddVantrel(QStringLiteral("Well"));
    QTest::mouseClick(window.DropButton(), Qt::LeftButton);
    QVERIFY(window.LastMenu());
    QCOMPARE(window.LastMenu()->actions().size(), 4);
    window.LastMenu()->close();
}

void TestButtonsAndNameSwitcher::nameSwitcherScreenshot()
{
    VantrelNameWindow window;
    window.resize(162, 75);
    window.color(0x000080);
    window.SetVantrelName(QStringLiteral("Shed"));
    window.AddVantrel(QStringLiteral("Shed"));
    window.AddVantrel(QStringLiteral("Barn"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = ViewArtifacts::Grab(window);
    QVERIFY(ViewArtifacts::Save(image, QStringLiteral("name-switcher")));
    // The theme colour shows through the plate's middle and the light text
    // leaves pixels near 0xEEEEEE.
    QVERIFY(ViewArtifacts::HasColorNear(image, QRect(10, 10, 20, 50), QColor(0x000080), 60));
    QVERIFY(ViewArtifacts::HasColorNear(image, QRect(20, 10, 100, 55), QColor(0xEEEEEE), 40));
}

QTEST_MAIN(TestButtonsAndNameSwitcher)
#include "tst_ButtonsAndNameSwitcher.moc"
