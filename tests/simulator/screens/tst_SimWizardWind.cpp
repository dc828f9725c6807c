#include <QtTest>

#include "SimFixtures.h"
#include "simulator/screens/ScreensWizardWind.h"
#include "simulator/engine/SimScreenGroups.h"

using namespace SimFixtures;
using namespace SimSceneName;

// The set-up wizard's wind branch: maker grid, dispatch, model lists, the
// Other turbine, the Brindor questions and the consult screen.
class TestSimWizardWind : public QObject
{
    Q_OBJECT

private slots:
    void turbineTable();
    void gridOpensTheChosenMaker_data();
    void gridOpensTheChosenMaker();
    void gridKeys();
    void dispatchWithoutAKnownMakerShowsTheGrid_data();
    void dispatchWithoutAKnownMakerShowsTheGrid();
    void modelLists_data();
    void modelLists();
    void otherTurbineEntries_data();
    void otherTurbineEntries();
    void otherTurbineSummaryShowsWhatWasEntered();
    void brindorKeys_data();
    void brindorKeys();
    void brindorBackReturnsToTheTurbine_data();
    void brindorBackReturnsToTheTurbine();
    void brindorQuestionsKeepTheLamps();
    void consultLeavesAuxNavAlone_data();
    void consultLeavesAuxNavAlone();
    void everyScreenIsBuiltAndEveryLabelPlaced();
};

namespace {

std::unique_ptr<PanelSimulatorDriver> started()
{
    auto d = std::make_unique<PanelSimulatorDriver>();
    if (!startUp(*d))
        return nullptr;
    return d;
}

void hold(PanelSimulatorDriver &d, SimKey key, int refreshes)
{
    d.press(key);
    d.tick(refreshes);
    d.release(key);
}

} // namespace

void TestSimWizardWind::turbineTable()
{
    // Model screens fill the blocks the timeline scripts, one key per model.
    QList<int> screens;
    QSet<QString> keys;
    for (const auto &maker : SimWindTurbines::makers()) {
        QVERIFY(!maker.models.empty());
        for (std::size_t i = 0; i < maker.models.size(); ++i) {
            const int screen = maker.firstScreen + int(i);
            QVERIFY2(SimTimeline::isScripted(screen), qPrintable(QString::number(screen)));
            screens.append(screen);
            keys.insert(SimWindTurbines::modelKey(maker, maker.models[i]));
        }
    }
    QCOMPARE(screens, (QList<int>{622, 626, 627, 631, 632, 633, 634, 635, 636, 640, 641, 642, 643, 644, 647, 648,
                                  651, 652, 653, 654, 655, 656, 657, 658, 659, 660}));
    QCOMPARE(keys.size(), screens.size());
    const auto &b = SimWindTurbines::makers()[1];
    QCOMPARE(SimWindTurbines::modelKey(b, b.models[0]), QStringLiteral("B1000W/24"));
    QCOMPARE(SimWindTurbines::modelName(b, b.models[0]), QStringLiteral("B-1000"));
}

void TestSimWizardWind::gridOpensTheChosenMaker_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<QString>("manufacture");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("manuNav");
    QTest::addColumn<QString>("shown"); // on the grid's third row
    QTest::newRow("maker A") << 608 << "makerA" << 622 << "A3500W/48" << "MAKER A";
    QTest::newRow("maker B") << 609 << "makerB" << 626 << "B1000W/24" << "MAKER B";
    QTest::newRow("maker C") << 610 << "makerC" << 631 << "C600W/12" << "MAKER C";
    QTest::newRow("maker D") << 611 << "makerD" << 640 << "D400W/12" << "MAKER D";
    QTest::newRow("maker E") << 612 << "makerE" << 647 << "E2000W/24" << "MAKER E";
    QTest::newRow("maker F") << 613 << "makerF" << 651 << "F400W/12" << "MAKER F";
    QTest::newRow("other") << 614 << "other" << 664 << "other" << "OTHER TURBINE";
}

void TestSimWizardWind::gridOpensTheChosenMaker()
{
    QFETCH(int, grid);
    QFETCH(QString, manufacture);
    QFETCH(int, first);
    QFETCH(QString, manuNav);
    QFETCH(QString, shown);
    auto d = started();
    QVERIFY(d);
    QVERIFY(goToScreen(*d, grid));
    const SimState &v = d->sim().state();
    QCOMPARE(v.manufacture, manufacture);
    QCOMPARE(d->lcdLines().at(2).trimmed(), shown);
    d->click(SimKey::Enter);
    QCOMPARE(d->currentScreen(), first);
    QVERIFY(!d->isPlaying());
    QVERIFY(d->labels().contains(manufacture));
    QCOMPARE(v.manuNav, manuNav);
    QVERIFY(d->sim().problems().isEmpty());
}

void TestSimWizardWind::gridKeys()
{
    auto d = started();
    QVERIFY(d);
    QVERIFY(d->goTo(QStringLiteral("wind"), SCENE_3));
    d->click(SimKey::Enter);
    QCOMPARE(d->currentScreen(), 608);
    // Up and down walk the seven makers and stop at both ends.
    d->click(SimKey::Up);
    QCOMPARE(d->currentScreen(), 608);
    for (int i = 0; i < 8; ++i)
        d->click(SimKey::Down);
    QCOMPARE(d->currentScreen(), 614);
    QCOMPARE(d->sim().state().manufacture, QStringLiteral("other"));
    d->click(SimKey::Up);
    QCOMPARE(d->currentScreen(), 613);
    QCOMPARE(d->sim().state().manufacture, QStringLiteral("makerF"));
    d->click(SimKey::SoftLeft);
    QCOMPARE(d->currentScreen(), 254);
    QCOMPARE(d->sim().state().myNav2, QStringLiteral("wind"));
    QVERIFY(goToScreen(*d, 611));
    d->click(SimKey::MainMenu);
    QCOMPARE(d->currentScreen(), 772);
}

void TestSimWizardWind::dispatchWithoutAKnownMakerShowsTheGrid_data()
{
    QTest::addColumn<QVariant>("manufacture");
    QTest::newRow("unset") << QVariant();
    QTest::newRow("empty") << QVariant(QString());
    QTest::newRow("a name no grid screen stores") << QVariant(QStringLiteral("acme"));
}

void TestSimWizardWind::dispatchWithoutAKnownMakerShowsTheGrid()
{
    QFETCH(QVariant, manufacture);
    auto d = started();
    QVERIFY(d);
    d->sim().state().manufacture = manufacture.isValid() ? Sim::Text(manufacture.toString()) : std::nullopt;
    QVERIFY(goToScreen(*d, 616));
    QCOMPARE(d->currentScreen(), 608);
    QVERIFY(!d->isPlaying());
    // The dispatch itself stops nowhere: with a maker known it lands on its models.
    d->sim().state().manufacture = QStringLiteral("makerD");
    QVERIFY(goToScreen(*d, 616));
    QCOMPARE(d->currentScreen(), 640);
    QVERIFY(d->sim().problems().isEmpty());
}

namespace {

// A model screen as the panel shows it: its key in `manuNav`, its label,
// and the model's name and ratings on the second and third rows.
struct ModelScreen
{
    const char *key;
    const char *label;
    const char *model;
    const char *ratings;
};

} // namespace

Q_DECLARE_METATYPE(QList<ModelScreen>)

void TestSimWizardWind::modelLists_data()
{
    QTest::addColumn<int>("grid");  // the maker's grid screen
    QTest::addColumn<int>("first"); // its first model screen
    QTest::addColumn<QString>("maker");
    QTest::addColumn<QList<ModelScreen>>("models");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("maker A: one model") << 608 << 622 << "MAKER A"
                                        << QList<ModelScreen>{{"A3500W/48", "makerA", "MODEL A-3500", "3500 W   48 V"}}
                                        << false;
    QTest::newRow("maker B") << 609 << 626 << "MAKER B"
                             << QList<ModelScreen>{{"B1000W/24", "mB1", "MODEL B-1000", "1000 W   24 V"},
                                                   {"B7500W/48", "mB2", "MODEL B-7500", "7500 W   48 V"}}
                             << false;
    QTest::newRow("maker C wraps") << 610 << 631 << "MAKER C"
                                   << QList<ModelScreen>{{"C600W/12", "mC1", "MODEL C-600", "600 W   12 V"},
                                                         {"C600W/24", "mC2", "MODEL C-600", "600 W   24 V"},
                                                         {"C2500W/24", "mC3", "MODEL C-2500", "2500 W   24 V"},
                                                         {"C2500W/48", "mC4", "MODEL C-2500", "2500 W   48 V"},
                                                         {"C6000W/48", "mC5", "MODEL C-6000", "6000 W   48 V"},
                                                         {"C6000W/120", "mC6", "MODEL C-6000", "6000 W   120 V"}}
                                   << true;
    QTest::newRow("maker D") << 611 << 640 << "MAKER D"
                             << QList<ModelScreen>{{"D400W/12", "mD1", "MODEL D-400", "400 W   12 V"},
                                                   {"D400W/24", "mD2", "MODEL D-400", "400 W   24 V"},
                                                   {"D1000W/24", "mD3", "MODEL D-1000", "1000 W   24 V"},
                                                   {"D1800W/48", "mD4", "MODEL D-1800", "1800 W   48 V"},
                                                   {"D3000W/48", "mD5", "MODEL D-3000", "3000 W   48 V"}}
                             << false;
    QTest::newRow("maker E") << 612 << 647 << "MAKER E"
                             << QList<ModelScreen>{{"E2000W/24", "mE1", "MODEL E-2000", "2000 W   24 V"},
                                                   {"E2000W/48", "mE2", "MODEL E-2000", "2000 W   48 V"}}
                             << false;
    QTest::newRow("maker F wraps") << 613 << 651 << "MAKER F"
                                   << QList<ModelScreen>{{"F400W/12", "mF1", "MODEL F-400", "400 W   12 V"},
                                                         {"F400W/24", "mF2", "MODEL F-400", "400 W   24 V"},
                                                         {"F400W/48", "mF3", "MODEL F-400", "400 W   48 V"},
                                                         {"F800W/24", "mF4", "MODEL F-800", "800 W   24 V"},
                                                         {"F800W/48", "mF5", "MODEL F-800", "800 W   48 V"},
                                                         {"F1500W/48", "mF6", "MODEL F-1500", "1500 W   48 V"},
                                                         {"F3000W/48", "mF7", "MODEL F-3000", "3000 W   48 V"},
                                                         {"F3000W/120", "mF8", "MODEL F-3000", "3000 W   120 V"},
                                                         {"F6000W/48", "mF9", "MODEL F-6000", "6000 W   48 V"},
                                                         {"F6000W/120", "mF10", "MODEL F-6000", "6000 W   120 V"}}
                                   << true;
}

void TestSimWizardWind::modelLists()
{
    QFETCH(int, grid);
    QFETCH(int, first);
    QFETCH(QString, maker);
    QFETCH(QList<ModelScreen>, models);
    QFETCH(bool, wraps);
    const int count = int(models.size());
    auto d = started();
    QVERIFY(d);
    QVERIFY(goToScreen(*d, grid));
    d->click(SimKey::Enter);
    const SimState &v = d->sim().state();
    for (int i = 0; i < count; ++i) {
        const ModelScreen &model = models[i];
        QCOMPARE(d->currentScreen(), first + i);
        QCOMPARE(v.manuNav, QLatin1String(model.key));
        const QStringList lines = d->lcdLines();
        QCOMPARE(lines.at(0).trimmed(), maker);
        QCOMPARE(lines.at(1).trimmed(), QLatin1String(model.model));
        QCOMPARE(lines.at(2).trimmed(), QLatin1String(model.ratings));
        QVERIFY(d->labels().contains(QLatin1String(model.label)));
        if (i + 1 < count)
            d->click(SimKey::Down);
    }
    const int last = first + count - 1;
    d->click(SimKey::Down);
    QCOMPARE(d->currentScreen(), wraps ? first : last);
    d->click(SimKey::Up);
    QCOMPARE(d->currentScreen(), wraps ? last : (count > 1 ? last - 1 : last));
    // Back goes to the maker's own grid screen, from any of its models.
    d->click(SimKey::SoftLeft);
    QCOMPARE(d->currentScreen(), grid);
    d->click(SimKey::Enter);
    d->click(SimKey::Enter);
    QCOMPARE(d->currentScreen(), 703);
    QVERIFY(d->sim().problems().isEmpty());
}

void TestSimWizardWind::otherTurbineEntries_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("proposed");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<QStringList>("shown"); // proposed, three steps up, the bottom, the top
    QTest::newRow("blade diameter") << 664 << "bladeDiameter_txt" << 6.0 << 2.0 << 20.0 << 1.0
                                    << QStringList{"6", "9", "2", "20"};
    QTest::newRow("rated power") << 669 << "ratedWattage_txt" << 1500.0 << 100.0 << 10000.0 << 10.0
                                 << QStringList{"1500", "1530", "100", "10000"};
    QTest::newRow("rated voltage") << 674 << "ratedVolts_txt" << 48.0 << 12.0 << 200.0 << 1.0
                                   << QStringList{"48", "51", "12", "200"};
}

void TestSimWizardWind::otherTurbineEntries()
{
    QFETCH(int, screen);
    QFETCH(QString, field);
    QFETCH(double, proposed);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(QStringList, shown);
    auto d = started();
    QVERIFY(d);
    QVERIFY(goToScreen(*d, screen));
    const QString value = field.chopped(4); // the field the text shows
    QCOMPARE(d->field(value).toDouble(), proposed);
    QCOMPARE(d->text(field), shown[0]);
    hold(*d, SimKey::Up, 3);
    QCOMPARE(d->field(value).toDouble(), proposed + 3 * step);
    QCOMPARE(d->text(field), shown[1]);
    // Held long enough, the value stays at its bounds.
    hold(*d, SimKey::Down, int((proposed - min) / step) + 5);
    QCOMPARE(d->field(value).toDouble(), min);
    QCOMPARE(d->text(field), shown[2]);
    hold(*d, SimKey::Up, int((max - min) / step) + 5);
    QCOMPARE(d->field(value).toDouble(), max);
    QCOMPARE(d->text(field), shown[3]);
    // Every entry starts again from the proposal.
    d->click(SimKey::Enter);
    d->click(SimKey::SoftLeft);
    QCOMPARE(d->currentScreen(), screen);
    QCOMPARE(d->field(value).toDouble(), proposed);
    QCOMPARE(d->text(field), shown[0]);
    QVERIFY(d->sim().problems().isEmpty());
}

void TestSimWizardWind::otherTurbineSummaryShowsWhatWasEntered()
{
    auto d = started();
    QVERIFY(d);
    QVERIFY(goToScreen(*d, 614));
    d->sim().state().manuNav = QStringLiteral("B1000W/24");
    d->click(SimKey::Enter);
    QCOMPARE(d->currentScreen(), 664);
    QCOMPARE(d->sim().state().manuNav, QStringLiteral("other"));
    hold(*d, SimKey::Up, 2);
    d->click(SimKey::Enter);
    QCOMPARE(d->currentScreen(), 669);
    hold(*d, SimKey::Down, 5);
    d->click(SimKey::Enter);
    QCOMPARE(d->currentScreen(), 674);
    d->click(SimKey::Enter);
    QCOMPARE(d->currentScreen(), 679);
    QCOMPARE(d->lcdLines().at(1).trimmed(), QStringLiteral("8 FT   1450 W   48 V"));
    QCOMPARE(d->labels(), QStringList{QStringLiteral("goSetup")});
    // Back along the chain, to the grid's Other screen.
    const QList<int> back{674, 669, 664, 614};
    for (int screen : back) {
        d->click(SimKey::SoftLeft);
        QCOMPARE(d->currentScreen(), screen);
    }
    QVERIFY(d->sim().problems().isEmpty());
}

void TestSimWizardWind::brindorKeys_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<SimKey>("key");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("myNav2"); // after the key; it was "wind"
    QTest::newRow("fitted: yes") << 703 << SimKey::Enter << 708 << "wind";
    QTest::newRow("fitted: to no") << 703 << SimKey::ArrowRight << 704 << "wind";
    QTest::newRow("fitted: no, back to yes") << 704 << SimKey::ArrowLeft << 703 << "wind";
    QTest::newRow("fitted: no") << 704 << SimKey::Enter << 575 << "brindorNo";
    QTest::newRow("cable: yes") << 708 << SimKey::Enter << 714 << "wind";
    QTest::newRow("cable: to no") << 708 << SimKey::ArrowRight << 709 << "wind";
    QTest::newRow("cable: no, back to yes") << 709 << SimKey::ArrowLeft << 708 << "wind";
    QTest::newRow("cable: no") << 709 << SimKey::Enter << 719 << "wind";
    QTest::newRow("communicating: yes") << 714 << SimKey::Enter << 575 << "comYes";
    QTest::newRow("communicating: to no") << 714 << SimKey::ArrowRight << 715 << "wind";
    QTest::newRow("communicating: no, back to yes") << 715 << SimKey::ArrowLeft << 714 << "wind";
    QTest::newRow("communicating: no") << 715 << SimKey::Enter << 724 << "wind";
    QTest::newRow("no cable: consult") << 719 << SimKey::Enter << 683 << "wind";
    QTest::newRow("not answering: consult") << 724 << SimKey::Enter << 683 << "wind";
    QTest::newRow("yes has no left arrow") << 703 << SimKey::ArrowLeft << 703 << "wind";
    QTest::newRow("no has no right arrow") << 715 << SimKey::ArrowRight << 715 << "wind";
    QTest::newRow("MAIN MENU") << 709 << SimKey::MainMenu << 772 << "wind";
    QTest::newRow("STATUS") << 724 << SimKey::Status << 1283 << "wind";
}

void TestSimWizardWind::brindorKeys()
{
    QFETCH(int, screen);
    QFETCH(SimKey, key);
    QFETCH(int, target);
    QFETCH(QString, myNav2);
    auto d = started();
    QVERIFY(d);
    QVERIFY(d->goTo(QStringLiteral("wind"), SCENE_3));
    QVERIFY(goToScreen(*d, screen));
    d->click(key);
    QCOMPARE(d->currentScreen(), target);
    QVERIFY(!d->isPlaying());
    QCOMPARE(d->sim().state().myNav2, myNav2);
    if (target == 575) {
        // The charge limits' first screen comes back to the answer given.
        d->click(SimKey::SoftLeft);
        QCOMPARE(d->currentScreen(), screen);
    }
    QVERIFY(d->sim().problems().isEmpty());
}

void TestSimWizardWind::brindorBackReturnsToTheTurbine_data()
{
    QTest::addColumn<int>("turbine"); // the turbine screen shown last; 0: none
    QTest::addColumn<int>("brindor");
    QTest::addColumn<int>("back");
    QTest::newRow("single model") << 622 << 703 << 622;
    QTest::newRow("second of two") << 627 << 704 << 627;
    QTest::newRow("last of ten") << 660 << 715 << 660;
    QTest::newRow("a middle one") << 642 << 724 << 642;
    QTest::newRow("the Other turbine: its first screen") << 664 << 719 << 664;
    QTest::newRow("no turbine shown: the grid") << 0 << 708 << 608;
}

void TestSimWizardWind::brindorBackReturnsToTheTurbine()
{
    QFETCH(int, turbine);
    QFETCH(int, brindor);
    QFETCH(int, back);
    auto d = started();
    QVERIFY(d);
    if (turbine)
        QVERIFY(goToScreen(*d, turbine));
    QVERIFY(goToScreen(*d, brindor));
    d->click(SimKey::SoftLeft);
    QCOMPARE(d->currentScreen(), back);
    QVERIFY(d->sim().problems().isEmpty());
}

void TestSimWizardWind::brindorQuestionsKeepTheLamps()
{
    auto d = started();
    QVERIFY(d);
    SimState &v = d->sim().state();
    v.redLightAlpha = v.yellowLightAlpha = 1;
    v.greenLightAlpha = v.yellowLightAlphaOn = 0;
    QVERIFY(goToScreen(*d, 622));
    const auto lit = d->lamps();
    QCOMPARE(lit, (std::array<double, 4>{1, 1, 0, 0}));
    v.redLightAlpha = 0;
    v.backlite = 0.5;
    for (SimKey key : {SimKey::Enter, SimKey::ArrowRight, SimKey::ArrowLeft, SimKey::Enter, SimKey::ArrowRight}) {
        d->click(key);
        QCOMPARE(d->lamps(), lit);
        QCOMPARE(d->overlay(), 0.5);
    }
    QCOMPARE(d->currentScreen(), 709);
    d->click(SimKey::ArrowLeft);
    d->click(SimKey::Enter);
    QCOMPARE(d->currentScreen(), 714);
    QCOMPARE(d->lamps(), (std::array<double, 4>{0, 1, 0, 0}));
}

void TestSimWizardWind::consultLeavesAuxNavAlone_data()
{
    QTest::addColumn<QVariant>("auxNav");
    QTest::newRow("unset") << QVariant();
    QTest::newRow("empty, as the wizard's start leaves it") << QVariant(QString());
    QTest::newRow("whatever it holds") << QVariant(QStringLiteral("4setUp"));
}

void TestSimWizardWind::consultLeavesAuxNavAlone()
{
    QFETCH(QVariant, auxNav);
    const Sim::Text before = auxNav.isValid() ? Sim::Text(auxNav.toString()) : std::nullopt;
    auto d = started();
    QVERIFY(d);
    SimState &v = d->sim().state();
    v.auxNav = before;
    QVERIFY(d->goTo(QStringLiteral("consult"), SCENE_7));
    v.myNav = std::nullopt;
    d->click(SimKey::Enter);
    QCOMPARE(d->currentScreen(), 504);
    QCOMPARE(d->currentScene(), SCENE_5);
    QCOMPARE(v.myNav, QStringLiteral("wind"));
    QCOMPARE(v.auxNav, before);
    QVERIFY(d->goTo(QStringLiteral("consult"), SCENE_7));
    d->click(SimKey::SoftLeft);
    QCOMPARE(d->currentScreen(), 703);
    QVERIFY(d->sim().problems().isEmpty());
}

void TestSimWizardWind::everyScreenIsBuiltAndEveryLabelPlaced()
{
    auto d = started();
    QVERIFY(d);
    for (int screen = 608; screen <= 771; ++screen) {
        if (!SimTimeline::isScripted(screen) || screen == 616)
            continue;
        QVERIFY(goToScreen(*d, screen));
        QCOMPARE(d->currentScreen(), screen);
        QVERIFY(!d->sim().isStandIn(screen));
        QVERIFY2(!d->helpText().isEmpty(), qPrintable(QString::number(screen)));
        QVERIFY2(!d->helpTitle().isEmpty(), qPrintable(QString::number(screen)));
        QVERIFY2(!d->lcdLines().at(0).trimmed().isEmpty(), qPrintable(QString::number(screen)));
        for (const QString &line : d->lcdLines())
            QVERIFY2(line.size() <= SimPanelGeometry::COLUMNS, qPrintable(line));
    }
    // Every label the go-tos of the two scenes use marks a screen of its scene.
    for (const auto &[index, scene] : {std::pair{5, SCENE_7}, std::pair{6, SCENE_8}}) {
        const SimScene *held = SimTimeline::sceneNamed(scene);
        for (const QString &label : SimTimeline::labelVocabulary(index)) {
            const int screen = d->sim().labelScreen(label, scene);
            QVERIFY2(screen && held->holds(screen), qPrintable(label));
        }
    }
    QVERIFY(d->sim().problems().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimWizardWind)
#include "tst_SimWizardWind.moc"
