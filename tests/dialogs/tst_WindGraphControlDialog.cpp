// The wind power-curve editor: opened from the Tech page of the running
// application against a loopback controller that serves device file 4, and
// on its own (a Config menu with no device behind it) for the change rule
// and the profile files. The dialog's refresh is ticked by the test.

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "controls/PollLoop.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigPageTech.h"
#include "controls/menus/OfflineArt.h"
#include "dialogs/ProfileFileDialog.h"
#include "dialogs/WindGraphControlDialog.h"
#include "events/TransactionEvent.h"
#include "support/ConfigMenuRig.h"
#include "support/FullDisk.h"
#include "support/MessageBoxes.h"
#include "support/ViewArtifacts.h"

namespace {

using namespace ConfigMenuRig;
using Dialog = WindGraphControlDialog;

const QList<int> VOLTS{20, 25, 30, 35, 38, 40, 42, 45, 52, 60, 70, 80, 90, 100, 110, 120};
const QList<int> AMPS{0, 5, 10, 15, 20, 22, 25, 28, 31, 40, 45, 50, 55, 60, 65, 70};

QByteArray bytesOf(const QList<int> &values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(quint8(v)));
    return b;
}

QList<int> ampsOf(const Dialog *d)
{
    QList<int> row;
    for (int k = 0; k < WindProfile::POINTS; ++k)
        row.append(d->AmpsStepper(k)->value());
    return row;
}

QList<int> voltsOf(const Dialog *d)
{
    QList<int> row;
    for (int k = 0; k < WindProfile::POINTS; ++k)
        row.append(d->VoltsStepper(k)->value());
    return row;
}

QByteArray profileText(const QString &title, const QList<int> &amps, const QList<int> &volts)
{
    const auto joined = [](const QList<int> &values) {
        QByteArrayList texts;
        for (int v : values)
            texts.append(QByteArray::number(v));
        return texts.join(',');
    };
    const QByteArray eol = WindProfile::LineEnding();
    return title.toUtf8() + eol + joined(amps) + eol + joined(volts) + eol;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers every save and open dialog at once with `answer`, and keeps what
// it was asked.
struct FakeChooser : ProfileFileChooser
{
    QString answer;
    QString title;
    QString proposed;
    QString directory;
    QString filter;

    void ChooseSaveFile(const QString &t, const QString &p, Chosen chosen) override
    {
        title = t;
        proposed = p;
        chosen(answer);
    }
    void ChooseOpenFile(const QString &t, const QString &d, const QString &f, Chosen chosen) override
    {
        title = t;
        directory = d;
        filter = f;
        chosen(answer);
    }
};

// The controller's device-file requests: (function, address, bytes written).
struct FileRequest
{
    uint function;
    quint32 address;
    QByteArray data;
};

QList<FileRequest> fileRequests(const LoopbackController &c)
{
    QList<FileRequest> list;
    for (const LoopbackController::Request &r : c.requests())
        if (r.function() == 104 || r.function() == 105)
            list.append({r.function(), r.fileAddress(), r.function() == 105 ? r.data() : QByteArray()});
    return list;
}

// An editor of a Config menu that has no device: nothing it sends is taken.
struct Standalone
{
    ConfigMenuLocal menu;
    QPointer<Dialog> dialog;
    FakeChooser *chooser = nullptr;
    QTemporaryDir dir;

    Standalone()
    {
        dialog = Dialog::Open(&menu);
        dialog->DataTimer()->stop();
        auto fake = std::make_unique<FakeChooser>();
        chooser = fake.get();
        dialog->SetFileChooser(std::move(fake));
    }
    ~Standalone() { MessageBoxes::closeBoxes(); }

    bool load(const QByteArray &bytes, const QString &name = QStringLiteral("in.csv"))
    {
        chooser->answer = dir.filePath(name);
        if (!writeFile(chooser->answer, bytes))
            return false;
        dialog->LoadButton()->click();
        return true;
    }
};

// The rig's dashboard with the Tech page shown in Wind Track mode and the
// editor opened from it.
struct Opened
{
    ConfigMenuLocal *menu = nullptr;
    QPointer<Dialog> dialog;
};

Opened openEditor(Rig &rig)
{
    Opened o;
    o.menu = rig.openConfig();
    if (!o.menu || !rig.showPage(o.menu, ConfigMenuLocal::SUBMENU_VANTREL_TECH))
        return {};
    QPushButton *wind = o.menu->TechPage()->WindGraphButton();
    if (!wind->isVisible() || !wind->isEnabled())
        return {};
    wind->click();
    o.dialog = o.menu->findChild<Dialog *>();
    if (o.dialog)
        o.dialog->DataTimer()->stop();
    return o;
}

// The controller in Wind Track mode with its curve; the application started
// and the editor opened.
Opened startEditor(Rig &rig, const QList<int> &volts = VOLTS, const QList<int> &amps = AMPS)
{
    rig.controller.setRegister(4164, 4);
    rig.controller.setDeviceFile(4, 0, bytesOf(volts));
    rig.controller.setDeviceFile(4, 1, bytesOf(amps));
    rig.start();
    return openEditor(rig);
}

// Ticks until the read sequence is done.
bool readCurve(Dialog *d)
{
    return Rig::tickUntil(d, [d] { return d->state() == Dialog::STATE_DONE; });
}

} // namespace

class TestWindGraphControlDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void windGraphButtonOnlyInWindTrack_data();
    void windGraphButtonOnlyInWindTrack();
    void readsFillTheRowsAndDrawTheCurve();
    void refusedReadIsShownAndReloadAsksAgain();
    void reloadWhileAReadIsOutFillsTheRightRow();
    void changeRuleKeepsRowsRising_data();
    void changeRuleKeepsRowsRising();
    void commitWritesAmpsThenVolts();
    void failedWriteIsShownAndTheCurveSentAgain_data();
    void failedWriteIsShownAndTheCurveSentAgain();
    void closedWhileReadsQueuedHearsNothing();
    void readsAnsweredWithinTheDispatch();
    void replyOfAnotherLengthFillsNothing_data();
    void replyOfAnotherLengthFillsNothing();
    void numberTypedPastAPointsRangeIsRefused();

    void profileRoundTrip();
    void malformedProfileChangesNothing_data();
    void malformedProfileChangesNothing();
    void failedSaveIsShown_data();
    void failedSaveIsShown();
    void openDialogAnswersWithTheChosenFile();
};

void TestWindGraphControlDialog::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
}

void TestWindGraphControlDialog::windGraphButtonOnlyInWindTrack_data()
{
    QTest::addColumn<quint16>("mode"); // register 4164
    QTest::addColumn<bool>("shown");
    QTest::newRow("wind track, off") << quint16(4) << true;
    QTest::newRow("wind track, on") << quint16(5) << true;
    QTest::newRow("solar") << quint16(11) << false;
    QTest::newRow("u-set") << quint16(0) << false;
}

void TestWindGraphControlDialog::windGraphButtonOnlyInWindTrack()
{
    QFETCH(quint16, mode);
    QFETCH(bool, shown);
    Rig rig;
    rig.controller.setRegister(4164, mode);
    rig.start();
    ConfigMenuLocal *menu = rig.openConfig();
    QVERIFY(menu);
    QVERIFY(rig.showPage(menu, ConfigMenuLocal::SUBMENU_VANTREL_TECH));
    QCOMPARE(menu->TechPage()->WindGraphButton()->isVisible(), shown);
    QCOMPARE(menu->TechPage()->WindGraphButton()->text(), QStringLiteral("Wind Graph"));
}

void TestWindGraphControlDialog::readsFillTheRowsAndDrawTheCurve()
{
    Rig rig;
    // Point 3's volts do not rise and point 15's lie above their stepper.
    QList<int> volts = VOLTS;
    volts[3] = 29;
    volts[15] = 255;
    Opened o = startEditor(rig, volts);
    QVERIFY(o.dialog);
    Dialog *d = o.dialog;
    QVERIFY(d->isVisible());
    QVERIFY(d->isModal());
    QCOMPARE(d->size(), QSize(Dialog::DIALOG_WIDTH, Dialog::DIALOG_HEIGHT));
    QCOMPARE(d->TitleField()->text(), Dialog::ACTIVE_TITLE);
    QVERIFY(d->Warning()->isHidden());
    QVERIFY(!d->AmpsStepper(0)->isEnabled());
    QCOMPARE(d->VoltsStepper(15)->maximum(), 249);
    QCOMPARE(d->AmpsStepper(15)->maximum(), 98);
    QCOMPARE(d->CommitButton()->toolTip(), QStringLiteral("Send this Wind Profile to the Vantrel."));
    // Nothing to commit and nothing drawn before the controller's curve came.
    QVERIFY(!d->CommitButton()->isEnabled());
    QCOMPARE(ViewArtifacts::DistinctColors(ViewArtifacts::Grab(*d->Graph())), 1);

    rig.controller.clearRequests();
    QVERIFY(readCurve(d));
    const QList<FileRequest> reads = fileRequests(rig.controller);
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads[0].function, 104u);
    QCOMPARE(reads[0].address, 0u);
    QCOMPARE(reads[1].address, 1u);
    for (const LoopbackController::Request &r : rig.controller.requests())
        if (r.function() == 104)
            QCOMPARE(quint8(r.frame[9]), quint8(16));

    // As read: not reordered, held within the steppers.
    QList<int> shownVolts = volts;
    shownVolts[15] = 249;
    QCOMPARE(voltsOf(d), shownVolts);
    QCOMPARE(ampsOf(d), AMPS);
    QCOMPARE(d->TitleField()->text(), Dialog::ACTIVE_TITLE);
    QVERIFY(d->Warning()->isHidden());
    QVERIFY(d->CommitButton()->isEnabled());

    // The curve: a green mark at every point on a light plot, the line between.
    const QPoint o0 = Dialog::PlotOrigin();
    const auto at = [&](int k) {
        const int x = int(qint64(ampsOf(d)[k]) * 740 / ampsOf(d)[15]);
        const int y = int((260 * qint64(voltsOf(d)[15]) - qint64(voltsOf(d)[k]) * 260) / voltsOf(d)[15]);
        return o0 + QPoint(x, y);
    };
    QImage graph;
    const auto marked = [&](int k, QRgb color) {
        return ViewArtifacts::HasColorNear(graph, QRect(at(k), QSize(1, 1)), QColor(color), 40);
    };
    const auto allMarked = [&] {
        graph = ViewArtifacts::Grab(*d->Graph());
        for (int k = 0; k < WindProfile::POINTS; ++k)
            if (!marked(k, Dialog::POINT_COLOR))
                return false;
        return true;
    };
    // Drawn on the pass after the last reply.
    QTRY_VERIFY(allMarked());
    QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*d), QStringLiteral("wind-graph-read")));
    QCOMPARE(at(15), o0 + QPoint(740, 0));
    // Half way between points 9 and 10, which lie far apart: the line.
    const QPoint mid = (at(9) + at(10)) / 2;
    QVERIFY(ViewArtifacts::HasColorNear(graph, QRect(mid - QPoint(1, 1), QSize(3, 3)), QColor(Dialog::LINE_COLOR), 60));
    // Open plot below the line near the right-hand side, and outside the plot.
    QCOMPARE(graph.pixelColor(o0 + QPoint(700, 250)), QColor(Dialog::PLOT_BACKGROUND));
    QVERIFY(graph.pixelColor(0, graph.height() - 1) != QColor(Dialog::PLOT_BACKGROUND));

    // Pointer over a stepper marks its point red; leaving marks it green again.
    const auto grabbedMark = [&](int k, QRgb color) {
        graph = ViewArtifacts::Grab(*d->Graph());
        return marked(k, color);
    };
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(d->VoltsStepper(9), &enter);
    QTRY_VERIFY(grabbedMark(9, Dialog::ADJUSTED_COLOR));
    QVERIFY(marked(8, Dialog::POINT_COLOR));
    QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*d), QStringLiteral("wind-graph-hover")));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(d->VoltsStepper(9), &leave);
    QTRY_VERIFY(grabbedMark(9, Dialog::POINT_COLOR));

    // A user's change: the point drawn red, the others green.
    d->AmpsStepper(12)->setValue(57);
    QCOMPARE(d->AdjustedPoint(), 12u);
    QTRY_VERIFY(grabbedMark(12, Dialog::ADJUSTED_COLOR));
    QVERIFY(ViewArtifacts::Save(graph, QStringLiteral("wind-graph-adjusted")));
    QVERIFY(marked(11, Dialog::POINT_COLOR));
    QVERIFY(marked(13, Dialog::POINT_COLOR));

    // Reload reads the curve again, volts first, and takes back the title.
    d->TitleField()->setText(QStringLiteral("mine"));
    rig.controller.setDeviceFile(4, 1, bytesOf({1, 6, 11, 16, 21, 26, 31, 36, 41, 46, 51, 56, 61, 66, 71, 76}));
    d->ReloadButton()->click();
    QCOMPARE(d->TitleField()->text(), Dialog::ACTIVE_TITLE);
    QVERIFY(d->Warning()->isHidden());
    QVERIFY(readCurve(d));
    QCOMPARE(d->AmpsStepper(1)->value(), 6);
}

void TestWindGraphControlDialog::refusedReadIsShownAndReloadAsksAgain()
{
    Rig rig;
    rig.controller.setRegister(4164, 4);
    rig.controller.setDeviceFile(4, 0, QByteArray(8, 0)); // too short for a read of 16: refused
    rig.start();
    Opened o = openEditor(rig);
    QVERIFY(o.dialog);
    Dialog *d = o.dialog;
    QVERIFY(Rig::tickUntil(d, [d] { return d->Problem()->isVisible(); }));
    QVERIFY2(d->Problem()->text().startsWith(QStringLiteral("The Vantrel's wind curve was not read. ")),
             qPrintable(d->Problem()->text()));
    QVERIFY(d->Problem()->text().contains(QStringLiteral("refused")));
    // No retry of its own, nothing to commit.
    const qsizetype reads = fileRequests(rig.controller).size();
    for (int i = 0; i < 3; ++i)
        Rig::tick(d);
    QVERIFY(rig.pollsPass(3));
    QCOMPARE(fileRequests(rig.controller).size(), reads);
    QCOMPARE(d->state(), Dialog::STATE_WAITING_VOLTS);
    QVERIFY(!d->CommitButton()->isEnabled());

    MessageBoxes::closeBoxes();
    rig.controller.setDeviceFile(4, 0, bytesOf(VOLTS));
    d->ReloadButton()->click();
    QVERIFY(d->Problem()->isHidden());
    QVERIFY(readCurve(d));
    QCOMPARE(voltsOf(d), VOLTS);
    QVERIFY(d->CommitButton()->isEnabled());
}

void TestWindGraphControlDialog::reloadWhileAReadIsOutFillsTheRightRow()
{
    Rig rig;
    Opened o = startEditor(rig);
    QVERIFY(o.dialog);
    Dialog *d = o.dialog;
    PollLoop *loop = rig.app->pollLoop();
    Rig::tick(d);
    QVERIFY(QTest::qWaitFor([d] { return d->state() == Dialog::STATE_PROCESS_AMPS; }, WAIT_MS));
    loop->pollTimer().stop();
    Rig::tick(d);
    QCOMPARE(d->state(), Dialog::STATE_WAITING_AMPS);

    // Reload while the amps read waits: no volts read goes out beside it,
    // and the amps answer does not land in the volts row.
    const QList<int> newVolts{30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 105};
    rig.controller.setDeviceFile(4, 0, bytesOf(newVolts));
    d->ReloadButton()->click();
    Rig::tick(d);
    QCOMPARE(rig.container(rig.controller)->transactionsPending.size(), 1);
    loop->pollTimer().start();
    QVERIFY(QTest::qWaitFor([&] { return rig.writesDone(); }, WAIT_MS));
    QCOMPARE(voltsOf(d), VOLTS);
    QCOMPARE(d->state(), Dialog::STATE_PROCESS_VOLTS);
    QVERIFY(readCurve(d));
    QCOMPARE(voltsOf(d), newVolts);
    QCOMPARE(ampsOf(d), AMPS);
}

void TestWindGraphControlDialog::changeRuleKeepsRowsRising_data()
{
    QTest::addColumn<bool>("amps"); // else volts
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("entry"); // typed and taken with Enter, else stepped to
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("raising amps point 5 to 30 pushes 6 to 8")
        << true << 5 << "30" << QList<int>{0, 5, 10, 15, 20, 30, 31, 32, 33, 40, 45, 50, 55, 60, 65, 70};
    QTest::newRow("lowering volts point 10 to 50 pushes 8 and 9")
        << false << 10 << "50" << QList<int>{20, 25, 30, 35, 38, 40, 42, 45, 48, 49, 50, 80, 90, 100, 110, 120};
    QTest::newRow("lowering amps point 1 to 1 moves point 0")
        << true << 1 << "1" << QList<int>{0, 1, 10, 15, 20, 22, 25, 28, 31, 40, 45, 50, 55, 60, 65, 70};
    // Made equal to a neighbour: the neighbour moves, the row still rises.
    QTest::newRow("amps point 5 raised to equal point 6")
        << true << 5 << "25" << QList<int>{0, 5, 10, 15, 20, 25, 26, 28, 31, 40, 45, 50, 55, 60, 65, 70};
    QTest::newRow("volts point 9 lowered to equal point 8")
        << false << 9 << "52" << QList<int>{20, 25, 30, 35, 38, 40, 42, 45, 51, 52, 70, 80, 90, 100, 110, 120};
    // Taken as a whole: "12" on the way to "120" pushes nothing down.
    QTest::newRow("typed 120 into volts point 10")
        << false << 10 << "typed:120"
        << QList<int>{20, 25, 30, 35, 38, 40, 42, 45, 52, 60, 120, 121, 122, 123, 124, 125};
}

void TestWindGraphControlDialog::changeRuleKeepsRowsRising()
{
    QFETCH(bool, amps);
    QFETCH(int, point);
    QFETCH(QString, entry);
    QFETCH(QList<int>, expected);
    Standalone s;
    QList<int> startAmps = AMPS;
    startAmps[0] = 3; // point 0 can only follow point 1
    if (!amps || point != 1)
        startAmps[0] = AMPS[0];
    QVERIFY(s.load(profileText(QStringLiteral("Loaded"), startAmps, VOLTS)));
    Dialog *d = s.dialog;
    QCOMPARE(ampsOf(d), startAmps);
    d->Warning()->hide();

    QSpinBox *stepper = amps ? d->AmpsStepper(point) : d->VoltsStepper(point);
    if (entry.startsWith(QStringLiteral("typed:"))) {
        stepper->setFocus();
        stepper->selectAll();
        QTest::keyClicks(stepper, entry.mid(6));
        QTest::keyClick(stepper, Qt::Key_Return);
    } else {
        stepper->setValue(entry.toInt());
    }
    QCOMPARE(amps ? ampsOf(d) : voltsOf(d), expected);
    // The other row does not move.
    QCOMPARE(amps ? voltsOf(d) : ampsOf(d), amps ? VOLTS : startAmps);
    QCOMPARE(d->TitleField()->text(), Dialog::CUSTOM_TITLE);
    QVERIFY(d->Warning()->isVisible());
    QCOMPARE(d->AdjustedPoint(), quint32(point));
}

void TestWindGraphControlDialog::commitWritesAmpsThenVolts()
{
    Rig rig;
    Opened o = startEditor(rig);
    QVERIFY(o.dialog);
    Dialog *d = o.dialog;
    QVERIFY(readCurve(d));
    d->AmpsStepper(5)->setValue(30);
    d->VoltsStepper(10)->setValue(50);
    QList<int> amps = AMPS;
    for (int k = 5; k <= 8; ++k)
        amps[k] = 25 + k;
    QList<int> volts = VOLTS;
    for (int k = 8; k <= 10; ++k)
        volts[k] = 40 + k;
    QCOMPARE(ampsOf(d), amps);
    QCOMPARE(voltsOf(d), volts);
    QVERIFY(d->Warning()->isVisible());

    // Held in the queue: the root shows its write progress meanwhile.
    PollLoop *loop = rig.app->pollLoop();
    loop->pollTimer().stop();
    rig.controller.clearRequests();
    d->CommitButton()->click();
    QVERIFY(d->Warning()->isHidden());
    QVERIFY(loop->writeProgressVisible());
    QCOMPARE(rig.container(rig.controller)->transactionsPending.size(), 2);
    loop->pollTimer().start();

    QVERIFY(QTest::qWaitFor([&] { return fileRequests(rig.controller).size() == 2 && rig.writesDone(); }, WAIT_MS));
    const QList<FileRequest> w = fileRequests(rig.controller);
    QCOMPARE(w[0].function, 105u);
    QCOMPARE(w[0].address, 1u);
    QCOMPARE(w[0].data, bytesOf(amps));
    QCOMPARE(w[1].function, 105u);
    QCOMPARE(w[1].address, 0u);
    QCOMPARE(w[1].data, bytesOf(volts));
    QCOMPARE(rig.controller.deviceFile(4, 1), bytesOf(amps));
    QCOMPARE(rig.controller.deviceFile(4, 0), bytesOf(volts));
    // No store write follows and the curve is not read again.
    QVERIFY(rig.pollsPass(3));
    QVERIFY(rig.writes().isEmpty());
    QCOMPARE(fileRequests(rig.controller).size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!loop->writeProgressVisible(), WAIT_MS);
    QVERIFY(d->Problem()->isHidden());
    QVERIFY(MessageBoxes::openBoxes().isEmpty());
}

void TestWindGraphControlDialog::failedWriteIsShownAndTheCurveSentAgain_data()
{
    QTest::addColumn<bool>("refused"); // else unanswered
    QTest::newRow("refused") << true;
    QTest::newRow("unanswered") << false;
}

void TestWindGraphControlDialog::failedWriteIsShownAndTheCurveSentAgain()
{
    QFETCH(bool, refused);
    Rig rig;
    Opened o = startEditor(rig);
    QVERIFY(o.dialog);
    Dialog *d = o.dialog;
    QVERIFY(readCurve(d));
    d->AmpsStepper(15)->setValue(90);
    d->VoltsStepper(15)->setValue(200);
    const QList<int> amps = ampsOf(d);
    const QList<int> volts = voltsOf(d);

    if (refused)
        rig.controller.setDeviceFile(4, 1, QByteArray(8, 0)); // too short for the amps: refused
    else
        rig.controller.setSilent(true);
    d->CommitButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(d->Problem()->isVisible(), WAIT_MS);
    QVERIFY2(d->Problem()->text().startsWith(QStringLiteral("The wind profile was not written. ")),
             qPrintable(d->Problem()->text()));
    QVERIFY(d->Problem()->text().contains(refused ? QStringLiteral("refused") : QStringLiteral("reply")));
    QVERIFY(d->Problem()->text().endsWith(QStringLiteral("Press Commit to send it again.")));
    QVERIFY(d->Warning()->isVisible());
    QVERIFY(ViewArtifacts::Save(ViewArtifacts::Grab(*d),
                                QStringLiteral("wind-graph-not-written-%1").arg(refused ? "refused" : "unanswered")));
    // The root tells the user as well.
    QTRY_VERIFY_WITH_TIMEOUT(!MessageBoxes::openBoxes().isEmpty(), WAIT_MS);
    QCOMPARE(ampsOf(d), amps);
    QCOMPARE(voltsOf(d), volts);
    QCOMPARE(d->TitleField()->text(), Dialog::CUSTOM_TITLE);

    // Once the controller takes it, the same curve goes out again.
    MessageBoxes::closeBoxes();
    rig.controller.setSilent(false);
    rig.controller.setDeviceFile(4, 1, bytesOf(AMPS));
    QTRY_VERIFY_WITH_TIMEOUT(rig.monitoring(rig.controller) && rig.writesDone(), WAIT_MS);
    d->CommitButton()->click();
    QVERIFY(d->Problem()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(rig.controller.deviceFile(4, 1) == bytesOf(amps)
                                 && rig.controller.deviceFile(4, 0) == bytesOf(volts) && rig.writesDone(),
                             WAIT_MS);
    QVERIFY(d->Problem()->isHidden());
    QVERIFY(d->Warning()->isHidden());
}

void TestWindGraphControlDialog::closedWhileReadsQueuedHearsNothing()
{
    Rig rig;
    Opened o = startEditor(rig);
    QVERIFY(o.dialog);
    PollLoop *loop = rig.app->pollLoop();
    loop->pollTimer().stop();
    QVERIFY(rig.writesDone());
    Rig::tick(o.dialog);
    QCOMPARE(o.dialog->state(), Dialog::STATE_WAITING_VOLTS);
    QCOMPARE(rig.container(rig.controller)->transactionsPending.size(), 1);

    o.dialog->CloseButton()->click();
    QTRY_VERIFY(o.dialog.isNull());
    // The queued read names nobody now.
    QCOMPARE(rig.container(rig.controller)->transactionsPending.value(0)->GetTarget(), nullptr);
    rig.controller.clearRequests();
    loop->pollTimer().start();
    // The queued read goes out and its answer finds no one; nothing follows it.
    QVERIFY(QTest::qWaitFor([&] { return fileRequests(rig.controller).size() == 1 && rig.writesDone(); }, WAIT_MS));
    QVERIFY(rig.pollsPass(4));
    QCOMPARE(fileRequests(rig.controller).size(), 1);
    QCOMPARE(fileRequests(rig.controller)[0].address, 0u);
    QVERIFY(MessageBoxes::openBoxes().isEmpty());

    // A new editor starts its own sequence.
    o.menu->handleWindButton();
    auto *again = o.menu->findChild<Dialog *>();
    QVERIFY(again);
    again->DataTimer()->stop();
    QVERIFY(readCurve(again));
}

void TestWindGraphControlDialog::readsAnsweredWithinTheDispatch()
{
    // A root that answers each device-file read at once and keeps no hold on it.
    QWidget top;
    QList<uint> asked;
    VantrelEvent::Listen<TransactionEvent>(&top, TransactionEvent::DATA_EVENT, &top, [&](TransactionEvent &e) {
        e.accept();
        const TransactionPtr t = e.transaction;
        const auto r = t->GetRequest()->first().value<FileReadRequest>();
        asked.append(r.address);
        t->MarkTaken();
        QVariantList values;
        for (int v : r.address == WindProfile::VOLTS_ADDRESS ? VOLTS : AMPS)
            values.append(QString::number(v));
        auto *target = qobject_cast<MonitorMenuClass *>(t->GetTarget());
        target->SetDataValues(values);
        target->transactionComplete(t);
    });
    auto *menu = new ConfigMenuLocal(&top);
    QPointer<Dialog> d = Dialog::Open(menu);
    d->DataTimer()->stop();
    Rig::tick(d);
    QCOMPARE(d->state(), Dialog::STATE_PROCESS_AMPS);
    QCOMPARE(voltsOf(d), VOLTS);
    Rig::tick(d);
    QCOMPARE(d->state(), Dialog::STATE_DONE);
    QCOMPARE(ampsOf(d), AMPS);
    Rig::tick(d);
    QCOMPARE(asked, (QList<uint>{0, 1}));
    QVERIFY(d->CommitButton()->isEnabled());
    d->close();
}

void TestWindGraphControlDialog::replyOfAnotherLengthFillsNothing_data()
{
    QTest::addColumn<bool>("amps"); // the row awaited, else volts
    QTest::addColumn<int>("count");
    QTest::newRow("15 volts") << false << 15;
    QTest::newRow("17 volts") << false << 17;
    QTest::newRow("15 amps") << true << 15;
    QTest::newRow("17 amps") << true << 17;
}

void TestWindGraphControlDialog::replyOfAnotherLengthFillsNothing()
{
    QFETCH(bool, amps);
    QFETCH(int, count);

    // A root that takes every read and answers none: the test answers,
    // past any check of the link.
    QWidget top;
    VantrelEvent::Listen<TransactionEvent>(&top, TransactionEvent::DATA_EVENT, &top, [](TransactionEvent &e) {
        e.accept();
        e.transaction->MarkTaken();
    });
    auto *menu = new ConfigMenuLocal(&top);
    QPointer<Dialog> d = Dialog::Open(menu);
    d->DataTimer()->stop();
    const auto values = [](int n, int first) {
        QVariantList list;
        for (int k = 0; k < n; ++k)
            list.append(QString::number(first + 2 * k));
        return list;
    };
    Rig::tick(d);
    QCOMPARE(d->state(), Dialog::STATE_WAITING_VOLTS);
    if (amps) {
        d->SetDataValues(values(16, 20));
        Rig::tick(d);
        QCOMPARE(d->state(), Dialog::STATE_WAITING_AMPS);
    }
    const QList<int> ampsBefore = ampsOf(d);
    const QList<int> voltsBefore = voltsOf(d);

    d->SetDataValues(values(count, 30));
    QCOMPARE(d->state(), amps ? Dialog::STATE_WAITING_AMPS : Dialog::STATE_WAITING_VOLTS);
    QCOMPARE(ampsOf(d), ampsBefore);
    QCOMPARE(voltsOf(d), voltsBefore);
    QVERIFY(d->Problem()->isVisible());
    QCOMPARE(d->Problem()->text(), QStringLiteral("The Vantrel's wind curve was not read. Its reply held %1 values, "
                                                  "not 16. Press Reload to read it again.")
                                       .arg(count));
    QVERIFY(!d->CommitButton()->isEnabled());
    d->close();
}

void TestWindGraphControlDialog::numberTypedPastAPointsRangeIsRefused()
{
    Standalone s;
    QVERIFY(s.load(profileText(QStringLiteral("Loaded"), AMPS, VOLTS)));
    Dialog *d = s.dialog;
    QSpinBox *point = d->VoltsStepper(10);
    QCOMPARE(point->maximum(), 244);
    point->setFocus();
    point->selectAll();
    QTest::keyClicks(point, QStringLiteral("300"));
    QCOMPARE(point->text(), QStringLiteral("300"));

    // The commit pressed while it stands: nothing goes out, the row as it was.
    d->CommitButton()->click();
    const QString refusal = QStringLiteral("Volts of point 10 can be at most 244: 300 was not taken.");
    QMessageBox *told = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((told = MessageBoxes::boxWithText(refusal)), WAIT_MS);
    QCOMPARE(told->informativeText(), QStringLiteral("Nothing was written."));
    QCOMPARE(voltsOf(d), VOLTS);
    QVERIFY(d->Problem()->isHidden());
    MessageBoxes::closeBoxes();

    // Entered with Return: refused, told, and the row as it was.
    point->setFocus();
    point->selectAll();
    QTest::keyClicks(point, QStringLiteral("300"));
    QTest::keyClick(point, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(MessageBoxes::boxWithText(refusal), WAIT_MS);
    QCOMPARE(voltsOf(d), VOLTS);
}

void TestWindGraphControlDialog::profileRoundTrip()
{
    Standalone s;
    Dialog *d = s.dialog;
    const QList<int> amps{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 98};
    const QList<int> volts{30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 249};
    QVERIFY(!d->CommitButton()->isEnabled());
    QVERIFY(s.load(profileText(QStringLiteral("Hill turbine"), amps, volts)));
    QCOMPARE(s.chooser->title, Dialog::LOAD_TITLE);
    QCOMPARE(s.chooser->filter, QStringLiteral(".csv (*.csv)"));
    QCOMPARE(d->TitleField()->text(), QStringLiteral("Hill turbine"));
    QCOMPARE(ampsOf(d), amps);
    QCOMPARE(voltsOf(d), volts);
    QVERIFY(d->Warning()->isVisible());
    QVERIFY(d->CommitButton()->isEnabled());
    QTRY_VERIFY(ViewArtifacts::DistinctColors(ViewArtifacts::Grab(*d->Graph())) > 3);

    // Saved under a name without an extension: ".csv" is added.
    d->TitleField()->setText(QStringLiteral("Hügel"));
    s.chooser->answer = s.dir.filePath(QStringLiteral("hill"));
    d->SaveButton()->click();
    QCOMPARE(s.chooser->title, Dialog::SAVE_TITLE);
    QCOMPARE(QFileInfo(s.chooser->proposed).fileName(), QStringLiteral("Data.csv"));
    QVERIFY(!QFile::exists(s.dir.filePath(QStringLiteral("hill"))));
    const QByteArray eol = WindProfile::LineEnding();
    QCOMPARE(readFile(s.dir.filePath(QStringLiteral("hill.csv"))),
             QByteArray("H\xc3\xbcgel" + eol + "2,4,6,8,10,12,14,16,18,20,22,24,26,28,30,98" + eol
                        + "30,40,50,60,70,80,90,100,110,120,130,140,150,160,170,249" + eol));

    // A good file is replaced by a whole one.
    d->AmpsStepper(15)->setValue(97);
    d->SaveButton()->click();
    QVERIFY(readFile(s.dir.filePath(QStringLiteral("hill.csv"))).contains(",30,97" + eol));
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files).size(), 2); // in.csv and hill.csv, no leftovers

    // Another editor loads what was saved.
    Standalone other;
    other.chooser->answer = s.dir.filePath(QStringLiteral("hill.csv"));
    other.dialog->LoadButton()->click();
    QCOMPARE(other.dialog->TitleField()->text(), Dialog::CUSTOM_TITLE);
    QCOMPARE(ampsOf(other.dialog), ampsOf(d));
    QCOMPARE(voltsOf(other.dialog), volts);
    QVERIFY(MessageBoxes::openBoxes().isEmpty());

    // A cancelled dialog changes nothing.
    s.chooser->answer.clear();
    d->LoadButton()->click();
    d->SaveButton()->click();
    QCOMPARE(d->TitleField()->text(), Dialog::CUSTOM_TITLE);
    QVERIFY(MessageBoxes::openBoxes().isEmpty());
}

void TestWindGraphControlDialog::malformedProfileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("detail");
    const QByteArray eol = WindProfile::LineEnding();
    const QByteArray amps = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16";
    const QByteArray volts = "21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36";
    QTest::newRow("title and amps only") << QByteArray("New" + eol + amps) << "three lines";
    QTest::newRow("title, amps and an empty line") << QByteArray("New" + eol + amps + eol) << "volts line holds 1";
    QTest::newRow("15 amps after a good title")
        << QByteArray("New" + eol + "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15" + eol + volts + eol) << "15 values";
    QTest::newRow("volts not rising after good amps")
        << QByteArray("New" + eol + amps + eol + "21,22,23,24,25,26,27,28,29,30,31,32,33,34,36,35" + eol)
        << "do not rise";
    QTest::newRow("amps out of range")
        << QByteArray("New" + eol + "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,160" + eol + volts + eol) << "between 15 and 98";
}

void TestWindGraphControlDialog::malformedProfileChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, detail);
    Standalone s;
    Dialog *d = s.dialog;
    QVERIFY(s.load(profileText(QStringLiteral("Good"), AMPS, VOLTS)));
    d->Warning()->hide();

    QVERIFY(s.load(file, QStringLiteral("bad.csv")));
    QMessageBox *box = MessageBoxes::boxWithText(Dialog::FILE_PROBLEM_TEXT);
    QVERIFY(box);
    QVERIFY2(box->informativeText().contains(detail), qPrintable(box->informativeText()));
    QCOMPARE(d->TitleField()->text(), QStringLiteral("Good"));
    QCOMPARE(ampsOf(d), AMPS);
    QCOMPARE(voltsOf(d), VOLTS);
    QVERIFY(d->Warning()->isHidden());

    // A file that cannot be read is refused the same way.
    MessageBoxes::closeBoxes();
    s.chooser->answer = s.dir.filePath(QStringLiteral("missing.csv"));
    d->LoadButton()->click();
    QVERIFY(MessageBoxes::boxWithText(Dialog::FILE_PROBLEM_TEXT));
    QCOMPARE(d->TitleField()->text(), QStringLiteral("Good"));
}

void TestWindGraphControlDialog::failedSaveIsShown_data()
{
    QTest::addColumn<QString>("target"); // in the temporary directory
    QTest::addColumn<QString>("error");  // a part of the message
    QTest::newRow("disk full over a good profile") << "good.csv" << FullDisk::NO_SPACE;
    QTest::newRow("a folder of that name") << "taken.csv" << "taken.csv";
    QTest::newRow("a folder that is not there") << "gone/profile.csv" << "gone";
}

void TestWindGraphControlDialog::failedSaveIsShown()
{
    QFETCH(QString, target);
    QFETCH(QString, error);
    Standalone s;
    QVERIFY(QDir(s.dir.path()).mkdir(QStringLiteral("taken.csv")));
    const QByteArray good = profileText(QStringLiteral("Good"), AMPS, VOLTS);
    QVERIFY(writeFile(s.dir.filePath(QStringLiteral("good.csv")), good));
    s.chooser->answer = s.dir.filePath(target);
    {
        FullDisk disk(good.size() / 2);
        disk.only = target == QStringLiteral("good.csv") ? s.dir.path() : QStringLiteral("-nowhere-");
        s.dialog->SaveButton()->click();
    }
    const QList<QMessageBox *> boxes = MessageBoxes::openBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0]->text().contains(error), qPrintable(boxes[0]->text()));
    // Nothing is left half written and the good profile is as it was.
    QCOMPARE(readFile(s.dir.filePath(QStringLiteral("good.csv"))), good);
    QVERIFY(QFileInfo(s.dir.filePath(QStringLiteral("taken.csv"))).isDir());
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("good.csv")});
}

void TestWindGraphControlDialog::openDialogAnswersWithTheChosenFile()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("turbine.csv"));
    QVERIFY(writeFile(file, "x"));
    QWidget window;
    window.show();
    ProfileFileDialog chooser(&window);
    for (bool accept : {true, false}) {
        QString answer = QStringLiteral("unset");
        chooser.ChooseOpenFile(Dialog::LOAD_TITLE, tmp.path(), QStringLiteral(".csv (*.csv)"),
                               [&](const QString &path) { answer = path; });
        QCOMPARE(answer, QStringLiteral("unset")); // returns before the user has chosen
        QPointer<QFileDialog> dialog = window.findChild<QFileDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), Dialog::LOAD_TITLE);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral(".csv (*.csv)")});
        if (accept) {
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog.data())->accept();
        } else {
            dialog->reject();
        }
        QCOMPARE(answer, accept ? file : QString());
        QTRY_VERIFY(dialog.isNull());
    }
}

QTEST_MAIN(TestWindGraphControlDialog)
#include "tst_WindGraphControlDialog.moc"
