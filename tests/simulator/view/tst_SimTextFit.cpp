#include <QtTest>

#include <QFontMetricsF>

#include <functional>
#include <memory>

#include "SimFixtures.h"
#include "simulator/view/PanelSimulatorView.h"

using namespace SimFixtures;
using G = SimPanelGeometry;

namespace {

// The display's grid: thirty columns of four rows on the glass.
const QRectF GRID(G::TEXT_LEFT, G::TEXT_TOP, G::COLUMNS * G::COLUMN_WIDTH, G::ROWS * G::ROW_HEIGHT);
constexpr double SLACK = 0.01; // of a drawing unit, for sums of the grid's measures

bool within(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - SLACK && inner.right() <= outer.right() + SLACK
        && inner.top() >= outer.top() - SLACK && inner.bottom() <= outer.bottom() + SLACK;
}

bool horizontallyWithin(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - SLACK && inner.right() <= outer.right() + SLACK;
}

// UTF-8 read as Latin-1 shows as a lead byte (U+00C2 to U+00F4) followed
// by continuation bytes (U+0080 to U+00BF); a text the decoder could not
// read shows the replacement character.
QString misreadAt(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == 0xFFFD || (c >= 0x80 && c <= 0x9F))
            return QStringLiteral("U+%1 at %2").arg(int(c), 4, 16, QLatin1Char('0')).arg(i);
        if (c >= 0xC2 && c <= 0xF4 && i + 1 < text.size() && text.at(i + 1).unicode() >= 0x80
            && text.at(i + 1).unicode() <= 0xBF)
            return QStringLiteral("U+%1 U+%2 at %3")
                .arg(int(c), 4, 16, QLatin1Char('0'))
                .arg(int(text.at(i + 1).unicode()), 4, 16, QLatin1Char('0'))
                .arg(i);
    }
    return {};
}

// Every text of the screen shown, judged as the display draws it; each fault
// is told with `where`. Where the screen rests (`atRest`: on entry, and where
// a key has run its value to the bound), no cross-hair bar runs along a line
// of text.
QStringList faultsOf(PanelSimulatorDriver &d, const QString &where, bool atRest = true)
{
    QStringList faults;
    const auto fault = [&](const QString &what) { faults.append(where + QStringLiteral(": ") + what); };
    const QFontMetricsF display(PanelSimulatorView::displayFont());

    struct Ink
    {
        QString text;
        QRectF box;
    };
    QList<Ink> inks;     // what each line's glyphs take of its row
    QList<Ink> lineInks; // the glyphs' own ink
    for (const SimTextObject &object : d.sim().display().screenTexts()) {
        const QString name = object.name.isEmpty() ? QStringLiteral("\"%1\"").arg(object.text) : object.name;
        if (const QString misread = misreadAt(object.text); !misread.isEmpty())
            fault(name + QStringLiteral(" misreads its text, ") + misread);
        for (QChar c : object.text) {
            // The display's character set: printable ASCII, lines apart.
            if (c != u'\n' && (c.unicode() < 0x20 || c.unicode() > 0x7E || !display.inFont(c))) {
                fault(name + QStringLiteral(" holds U+%1, which the display does not show")
                                 .arg(int(c.unicode()), 4, 16, QLatin1Char('0')));
                break;
            }
        }
        if (object.text.isEmpty())
            continue;
        const QList<PanelSimulatorView::DrawnLine> lines = PanelSimulatorView::drawnLines(object);
        qsizetype shown = 0;
        for (const PanelSimulatorView::DrawnLine &line : lines) {
            if (!line.text.trimmed().isEmpty())
                ++shown;
        }
        qsizetype written = 0;
        for (const QString &line : object.text.split(u'\n')) {
            if (!line.trimmed().isEmpty())
                ++written;
        }
        if (shown < written)
            fault(QStringLiteral("%1 shows %2 of its %3 lines").arg(name).arg(shown).arg(written));
        for (const PanelSimulatorView::DrawnLine &line : lines) {
            if (line.text.trimmed().isEmpty())
                continue;
            const QString quoted = QStringLiteral("%1 \"%2\"").arg(name, line.text);
            if (!horizontallyWithin(line.row, GRID))
                fault(quoted + QStringLiteral(" lies outside the display's thirty columns"));
            if (!horizontallyWithin(line.advance, line.row))
                fault(quoted + QStringLiteral(" is wider than its field, which cuts it"));
            if (line.ink.top() < line.row.top() - SLACK || line.ink.bottom() > line.row.bottom() + SLACK
                || !within(line.ink, G::lcdRect()))
                fault(quoted + QStringLiteral(" is cut at its row's edge"));
            const QRectF box = line.advance.intersected(line.row);
            for (const Ink &other : std::as_const(inks)) {
                if (box.intersects(other.box)) {
                    fault(quoted + QStringLiteral(" runs into \"%1\"").arg(other.text));
                    break;
                }
            }
            inks.append({line.text, box});
            lineInks.append({line.text, line.ink});
        }
    }

    for (const SimClipObject &clip : d.sim().display().screenClips()) {
        if (!atRest || clip.look != SimClipLook::HorizontalBar || !(clip.alpha > 0))
            continue;
        const QRectF window = clip.window.isEmpty() ? G::lcdRect() : clip.window.intersected(G::lcdRect());
        const QRectF bar = QRectF(window.left(), clip.rect.top(), window.width(), G::BAR_THICKNESS).intersected(window);
        for (const Ink &line : std::as_const(lineInks)) {
            if (!bar.isEmpty() && bar.top() < line.box.bottom() && bar.bottom() > line.box.top())
                fault(QStringLiteral("%1 at y %2 runs through \"%3\"").arg(clip.name).arg(clip.rect.top()).arg(line.text));
        }
    }

    // The help panel shows any character its face has, but nothing misread.
    for (const QString &help : {d.helpText(), d.helpTitle()}) {
        if (const QString misread = misreadAt(help); !misread.isEmpty())
            fault(QStringLiteral("the help panel misreads \"%1\", %2").arg(help.left(40), misread));
    }
    return faults;
}

// What the keys of the screen shown take: the bound inputs of each.
QList<SimInput> inputsOf(const PanelSimulatorDriver &d, SimKey key)
{
    QList<SimInput> inputs;
    for (SimInput input : {SimInput::Click, SimInput::Press})
        if (!d.boundHandlers(key, input).isEmpty())
            inputs.append(input);
    return inputs;
}

// Everything the screen shown shows, to tell when a key changes nothing more.
QStringList snapshot(PanelSimulatorDriver &d)
{
    QStringList texts{QString::number(d.currentScreen())};
    for (const SimTextObject &object : d.sim().display().screenTexts())
        texts.append(object.text);
    for (const SimClipObject &clip : d.sim().display().screenClips())
        texts.append(QStringLiteral("%1,%2").arg(clip.rect.x()).arg(clip.rect.y()));
    return texts;
}

// One line a fault, then the count: a message of its own would be cut.
void report(const QStringList &faults)
{
    for (const QString &f : faults)
        qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts do not fit or misread").arg(faults.size())));
}

constexpr int HELD_REFRESHES = 1200; // more than the longest run of any editor to its bound
constexpr int CLICKS = 300;          // more than the longest list or value a click key steps through

// Works an up, down, left or right key of the screen shown as far as it
// goes: a hold until what the screen shows stands still, a press key or a
// click key press after press until nothing new shows. Click keys only when
// `clicks`, as they move between screens. `look` sees every step.
void runKey(PanelSimulatorDriver &d, SimKey key, bool clicks, const std::function<void(bool atRest)> &look)
{
    const QList<SimInput> inputs = inputsOf(d, key);
    if (inputs.contains(SimInput::Press) && !inputs.contains(SimInput::Click)) {
        d.press(key);
        const bool held = !d.boundHandlers(key, SimInput::Release).isEmpty();
        QStringList before = snapshot(d);
        int still = 0;
        for (int i = 0; i < HELD_REFRESHES && still < 3; ++i) {
            if (!held) {
                d.release(key);
                d.press(key);
            }
            d.tick();
            const QStringList now = snapshot(d);
            still = now == before ? still + 1 : 0;
            before = now;
            look(still > 0);
        }
        d.release(key);
        d.tick();
        look(true);
    } else if (clicks && inputs.contains(SimInput::Click)) {
        QSet<QStringList> seen{snapshot(d)};
        for (int i = 0; i < CLICKS; ++i) {
            d.click(key);
            d.tick();
            look(true);
            const QStringList now = snapshot(d);
            if (seen.contains(now))
                break;
            seen.insert(now);
        }
    }
}

// The state a user leaves behind who walked the set-up wizard screen by
// screen (holding every value up to its top, or down to its bottom, or
// leaving each as proposed) and then opened the main menu.
enum class Walk { AsProposed, AtTheTops, AtTheBottoms };

SimState walkedState(Walk walk)
{
    PanelSimulatorDriver d;
    if (!startUp(d))
        return {};
    for (int screen : SimTimeline::scriptedScreens()) {
        if (screen < 130 || screen >= 772 || !goToScreen(d, screen) || d.currentScreen() != screen)
            continue;
        if (walk != Walk::AsProposed)
            runKey(d, walk == Walk::AtTheTops ? SimKey::Up : SimKey::Down, false, [](bool) {});
    }
    goToScreen(d, 772);
    return d.sim().state();
}

// A simulator after start-up with `state`, on `screen`.
std::unique_ptr<PanelSimulatorDriver> enter(int screen, const SimState &state)
{
    auto d = std::make_unique<PanelSimulatorDriver>();
    if (!startUp(*d))
        return nullptr;
    d->sim().state() = state;
    d->sim().state().helpSpanMap.clear();
    if (!goToScreen(*d, screen))
        return nullptr;
    d->tick(2);
    return d;
}

} // namespace

Q_DECLARE_METATYPE(Walk)

// Every text of every screen fits its field on the display as the display
// draws it, and reads as it was written: on entry after the set-up wizard
// was walked with its values as proposed, at their tops or at their
// bottoms, and with the values that the screen's own keys step to their
// bounds.
class TestSimTextFit : public QObject
{
    Q_OBJECT

private slots:
    void everyScreen_data();
    void everyScreen();
    void aFaultOfEachKindIsFound_data();
    void aFaultOfEachKindIsFound();
};

void TestSimTextFit::everyScreen_data()
{
    QTest::addColumn<Walk>("walk");
    QTest::newRow("the wizard's values as proposed") << Walk::AsProposed;
    QTest::newRow("the wizard's values at their tops") << Walk::AtTheTops;
    QTest::newRow("the wizard's values at their bottoms") << Walk::AtTheBottoms;
}

void TestSimTextFit::everyScreen()
{
    QFETCH(Walk, walk);
    const SimState walked = walkedState(walk);
    // The walk reached the module ratings' bounds: 60 to 300 W, 15 to 90 V.
    const std::pair<double, double> ratings{walked.mfrsWatts, walked.mfrsVolts};
    QCOMPARE(ratings, walk == Walk::AtTheTops      ? std::pair(300.0, 90.0)
                      : walk == Walk::AtTheBottoms ? std::pair(60.0, 15.0)
                                                   : std::pair(210.0, 44.3));
    QStringList faults;
    const auto note = [&](PanelSimulatorDriver &d, const QString &how, bool atRest) {
        for (const QString &f :
             faultsOf(d, QStringLiteral("screen %1 (%2)").arg(d.currentScreen()).arg(how), atRest)) {
            if (!faults.contains(f))
                faults.append(f);
        }
    };
    for (int screen : SimTimeline::scriptedScreens()) {
        if (screen == 1 || screen == 3)
            continue;
        std::unique_ptr<PanelSimulatorDriver> entered = enter(screen, walked);
        QVERIFY(entered);
        note(*entered, QStringLiteral("entered as %1").arg(screen), true);
        if (entered->currentScreen() != screen)
            continue; // it went on at once: the screen it reached has its own turn
        for (SimKey key : {SimKey::Up, SimKey::Down, SimKey::ArrowLeft, SimKey::ArrowRight}) {
            std::unique_ptr<PanelSimulatorDriver> d = enter(screen, walked);
            QVERIFY(d);
            const QString how = QStringLiteral("from %1, key %2").arg(screen).arg(int(key));
            runKey(*d, key, true, [&](bool atRest) { note(*d, how, atRest); });
        }
    }
    report(faults);
}

void TestSimTextFit::aFaultOfEachKindIsFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("found");
    const int left = int(SimAlign::Left), right = int(SimAlign::Right);
    QTest::newRow("a line past the thirty columns") << "ENTER GOES ON" << 18 << 13 << left
                                                    << "outside the display's thirty columns";
    QTest::newRow("a caption wider than its box") << "ENTER EDITS" << 20 << 10 << right << "wider than its field";
    QTest::newRow("UTF-8 read as Latin-1") << QString::fromLatin1("MAKER\xe2\x80\x99S") << 0 << 12 << left
                                           << "misreads its text";
    QTest::newRow("a character the display lacks") << QStringLiteral("25\u00b0C") << 0 << 8 << left
                                                   << "which the display does not show";
    QTest::newRow("two texts on the same cells") << "12345678" << 0 << 8 << left << "runs into";
}

void TestSimTextFit::aFaultOfEachKindIsFound()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(int, width);
    QFETCH(int, align);
    QFETCH(QString, found);
    // A screen of its own with the text on row 3, beside a fixed text at its
    // first columns.
    PanelSimulatorDriver d(with([&](SimRegistry &r) {
        SimScreenArt a = art(QStringLiteral("12"));
        a.line(3, 0, QStringLiteral("BACK"));
        a.texts.append({QStringLiteral("fit_txt"), G::cells(3, column, width), text, static_cast<SimAlign>(align)});
        r.art(171, a);
        r.script(171, commonShape);
    }));
    QVERIFY(goToScreen(d, 171));
    const QStringList faults = faultsOf(d, QStringLiteral("171"));
    QVERIFY2(std::ranges::any_of(faults, [&](const QString &f) { return f.contains(found); }),
             qPrintable(faults.join(u'\n')));

    // The same screen without the text has none.
    d.sim().setText(QStringLiteral("fit_txt"), QString());
    QVERIFY2(faultsOf(d, QStringLiteral("171")).isEmpty(), qPrintable(faultsOf(d, QStringLiteral("171")).join(u'\n')));
}

QTEST_MAIN(TestSimTextFit)
#include "tst_SimTextFit.moc"
