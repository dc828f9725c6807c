#include <QtTest>

#include <QImage>

#include <algorithm>
#include <cmath>

#include "SimFixtures.h"
#include "controls/AppStyle.h"
#include "controls/PanelSimulatorHost.h"
#include "simulator/view/PanelSimulatorView.h"
#include "support/LayoutCheck.h"
#include "support/ViewArtifacts.h"

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines
// define them.
double luminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a text stands out in the picture: its ground is the middle of the
// pixels of a box around it by luminance (glyphs take the lesser part of
// it), its ink the pixel that differs most from that ground.
double readContrast(const QImage &picture, const QRect &box)
{
    QList<QRgb> pixels;
    const QRect inside = box.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            pixels.append(picture.pixel(x, y));
    }
    if (pixels.isEmpty())
        return 0;
    std::ranges::sort(pixels, {}, luminance);
    const QRgb ground = pixels[pixels.size() / 2];
    double best = 1;
    for (QRgb pixel : std::as_const(pixels))
        best = std::max(best, contrast(pixel, ground));
    return best;
}

// Large text, 18 point or 14 point bold, needs 3:1; all other text 4.5:1.
// The panel's texts are at most 13 units on panels drawn up to 2.5 times.
constexpr double NORMAL_TEXT = 4.5;

struct Size
{
    int width, height;
    double textScale; // the application's text factor at that width
};

} // namespace

Q_DECLARE_METATYPE(QList<quint32>)

// The simulator page as the dashboard shows it: the application's ground and
// font, every text of the page readable against what is painted behind it,
// whole, and every key on the window, at every window size and theme colour.
class TestSimPageLook : public QObject
{
    Q_OBJECT

private slots:
    void everySizeAndTheme();
};

void TestSimPageLook::everySizeAndTheme()
{
    const QList<Size> sizes = {{800, 600, 1.2}, {1024, 768, 1.4}, {1280, 800, 2}, {1920, 1080, 2.4}};
    // The default green, a very light, a very dark, a saturated red and a mid grey.
    const QList<quint32> themes = {0x00FF00, 0xF4F4F4, 0x101010, 0xFF0000, 0x808080};
    AppStyle::Apply(themes.first(), sizes.first().textScale);

    QWidget window;
    window.resize(sizes.first().width, sizes.first().height);
    QWidget *page = MakePanelSimulator(&window);
    page->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = page->findChild<PanelSimulatorView *>();
    QVERIFY(view);
    PanelSimulator *sim = view->simulator();
    // Start-up stops on the first screen, which shows a help text.
    QTRY_VERIFY_WITH_TIMEOUT(sim->currentScreen() == 130 && !sim->isPlaying(), 60000);
    QVERIFY(!sim->helpText().isEmpty());
    QCOMPARE(page->palette().color(QPalette::Window), QColor(AppStyle::GROUND));

    QStringList faults;
    const auto judge = [&](const QString &where) {
        QCoreApplication::processEvents();
        const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ViewArtifacts::Save(picture, QStringLiteral("simulator-page-") + QString(where).replace(u' ', u'-'));
        // The page as the dashboard holds it (the test's window is no real screen's).
        for (const LayoutCheck::Finding &f : LayoutCheck::Check(page))
            faults.append(where + QStringLiteral(": \"%1\" %2").arg(f.text, f.problem));
        const QList<PaintedTexts::Text> texts = view->paintedTexts();
        if (texts.size() < 10)
            faults.append(where + QStringLiteral(": only %1 painted texts told").arg(texts.size()));
        for (const PaintedTexts::Text &text : texts) {
            // The glyphs' box with some of the ground around it.
            const QRectF drawn = QRectF(view->mapTo(&window, text.drawn.topLeft().toPoint()), text.drawn.size());
            const double margin = std::max(2.0, drawn.height() * 0.3);
            const double ratio = readContrast(picture, drawn.adjusted(-margin, -margin, margin, margin).toAlignedRect());
            if (ratio < NORMAL_TEXT)
                faults.append(where + QStringLiteral(": \"%1\" reads at %2:1").arg(text.text).arg(ratio, 0, 'f', 2));
        }
        // Every key lies on the window, where a click reaches it.
        for (int k = 0; k < SimKeyMap::KEY_COUNT; ++k) {
            const QRect key = view->keyRect(static_cast<SimKey>(k)).toAlignedRect().translated(view->mapTo(&window, QPoint()));
            if (!window.rect().contains(key))
                faults.append(where + QStringLiteral(": key %1 lies off the window").arg(k));
        }
    };

    for (const Size &size : sizes) {
        AppStyle::Apply(themes.first(), size.textScale);
        window.resize(size.width, size.height);
        page->setGeometry(window.rect());
        for (quint32 theme : themes) {
            AppStyle::Apply(theme, size.textScale);
            judge(QStringLiteral("%1x%2 theme %3").arg(size.width).arg(size.height).arg(theme, 6, 16, QLatin1Char('0')));
        }
        // The display's ink with the backlight off and full, on a status screen.
        sim->pointerPress(SimKey::Status);
        sim->pointerRelease(SimKey::Status);
        for (double backlight : {0.0, 1.0}) {
            sim->state().backlite = backlight;
            sim->applyOverlay();
            sim->runPendingArrivals();
            judge(QStringLiteral("%1x%2 status backlight %3").arg(size.width).arg(size.height).arg(backlight));
        }
        sim->pointerPress(SimKey::MainMenu);
        sim->pointerRelease(SimKey::MainMenu);
        sim->state().backlite = 0.4;
    }
    for (const QString &f : std::as_const(faults))
        qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 findings").arg(faults.size())));
}

QTEST_MAIN(TestSimPageLook)
#include "tst_SimPageLook.moc"
