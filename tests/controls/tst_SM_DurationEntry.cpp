// The duration entry on the offscreen platform: steps by the stepper and by
// arrow keys, typing, assignments and the bounds.

#include <QtTest>

#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>

#include "controls/SM_DurationEntry.h"

namespace {

QString shown(const SM_DurationEntry &d)
{
    QString text = d.hourText->text() + u':' + d.minuteText->text();
    if (d.showSeconds())
        text += u':' + d.secondText->text();
    return text;
}

// A window with the control, shown and focused on a field.
struct Rig
{
    QWidget window;
    SM_DurationEntry *entry = new SM_DurationEntry(&window);

    Rig()
    {
        window.resize(200, 40);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit *field(const QString &name) const
    {
        return name == u"h" ? entry->hourText : name == u"m" ? entry->minuteText : entry->secondText;
    }

    void focus(QLineEdit *field)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(field->hasFocus());
    }

    // The stepper's arrow, clicked where the style draws it.
    void clickArrow(bool up)
    {
        QStyleOptionSpinBox option;
        option.initFrom(entry->timeStepper);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect arrow = entry->timeStepper->style()->subControlRect(
            QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, entry->timeStepper);
        QTest::mouseClick(entry->timeStepper, Qt::LeftButton, {}, arrow.center());
    }
};

} // namespace

class TestDurationEntry : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void arrowKeysStepTheFieldTheyAreIn();
    void stepperActsOnTheFieldShown();
    void typingAndLeaving();
    void entryStateNamesWhatCannotBeWritten_data();
    void entryStateNamesWhatCannotBeWritten();
    void assignments();
};

void TestDurationEntry::steps_data()
{
    QTest::addColumn<int>("maxMinutes"); // -1: none
    QTest::addColumn<int>("minMinutes");
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<int>("start"); // seconds
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");

    const int h18 = 18 * 3600;
    QTest::newRow("hours up at the maximum") << 1080 << 0 << false << h18 << "h" << "+" << "18:00";
    QTest::newRow("minutes up above the maximum") << 1080 << 0 << false << h18 << "m" << "+" << "18:00";
    QTest::newRow("minutes down wraps above the maximum") << 1080 << 0 << false << h18 << "m" << "-" << "18:00";
    QTest::newRow("minutes wrap up without a carry") << -1 << -1 << false << 5 * 3600 + 59 * 60 << "m" << "+" << "05:00";
    QTest::newRow("minutes wrap down") << -1 << -1 << false << 0 << "m" << "-" << "00:59";
    QTest::newRow("hours stop at zero") << -1 << -1 << false << 0 << "h" << "-" << "00:00";
    QTest::newRow("hours stop at 99") << -1 << -1 << false << 99 * 3600 << "h" << "++" << "99:00";
    QTest::newRow("the minimum holds") << -1 << 30 << false << 30 * 60 << "m" << "-" << "00:30";
    QTest::newRow("seconds wrap") << -1 << -1 << true << 59 << "s" << "+" << "00:00:00";
    QTest::newRow("several steps") << 360 << -1 << false << 0 << "m" << "---" << "00:57";
    QTest::newRow("assigned above the maximum, brought down by a step")
        << 1080 << 0 << false << 70000 << "h" << "-" << "18:00";
}

void TestDurationEntry::steps()
{
    QFETCH(int, maxMinutes);
    QFETCH(int, minMinutes);
    QFETCH(bool, seconds);
    QFETCH(int, start);
    QFETCH(QString, field);
    QFETCH(QString, steps);
    QFETCH(QString, expected);

    Rig rig;
    SM_DurationEntry &d = *rig.entry;
    d.setShowSeconds(seconds);
    if (maxMinutes >= 0)
        d.setMaxTimeMinutes(maxMinutes);
    if (minMinutes >= 0)
        d.setMinTimeMinutes(minMinutes);
    d.setTotalSeconds(start);
    QSignalSpy changed(&d, &SM_DurationEntry::changed);
    rig.focus(rig.field(field));
    for (QChar s : steps)
        s == u'+' ? d.stepUp() : d.stepDown();
    QCOMPARE(shown(d), expected);
    QCOMPARE(changed.size(), steps.size());
    QCOMPARE(d.focusedField(), rig.field(field));
    QVERIFY(rig.field(field)->hasFocus());
    const SM_DurationEntry::TimeValue v = d.timeValue();
    QCOMPARE(d.totalSeconds(), v.hour * 3600 + v.minute * 60 + v.second);
}

void TestDurationEntry::arrowKeysStepTheFieldTheyAreIn()
{
    Rig rig;
    SM_DurationEntry &d = *rig.entry;
    d.setTotalMinutes(2 * 60 + 30);
    QSignalSpy changed(&d, &SM_DurationEntry::changed);
    rig.focus(d.minuteText);
    QTest::keyClick(d.minuteText, Qt::Key_Up);
    QTest::keyClick(d.minuteText, Qt::Key_Right);
    QCOMPARE(shown(d), QStringLiteral("02:32"));
    // After a step by key its two characters are selected.
    QCOMPARE(d.minuteText->selectedText(), QStringLiteral("32"));
    QTest::keyClick(d.hourText, Qt::Key_Down);
    QTest::keyClick(d.hourText, Qt::Key_Left);
    QCOMPARE(shown(d), QStringLiteral("00:32"));
    QCOMPARE(d.focusedField(), d.hourText);
    QCOMPARE(changed.size(), 4);
    // Typing is no step.
    QTest::keyClick(d.hourText, Qt::Key_1);
    QCOMPARE(changed.size(), 4);
}

void TestDurationEntry::stepperActsOnTheFieldShown()
{
    Rig rig;
    SM_DurationEntry &d = *rig.entry;
    d.setTotalMinutes(10);
    QVERIFY(d.timeStepper->focusPolicy() == Qt::NoFocus);
    rig.focus(d.minuteText);
    QTRY_COMPARE(d.minuteText->selectedText(), QStringLiteral("10"));
    // Two clicks on the stepper's up arrow, then the Up key: from the minute shown.
    rig.clickArrow(true);
    rig.clickArrow(true);
    QCOMPARE(shown(d), QStringLiteral("00:12"));
    QVERIFY(d.minuteText->hasFocus());
    QTest::keyClick(d.minuteText, Qt::Key_Up);
    QCOMPARE(shown(d), QStringLiteral("00:13"));
    rig.clickArrow(false);
    QCOMPARE(shown(d), QStringLiteral("00:12"));
}

void TestDurationEntry::typingAndLeaving()
{
    Rig rig;
    SM_DurationEntry &d = *rig.entry;
    rig.focus(d.minuteText);
    d.minuteText->clear();
    QTest::keyClicks(d.minuteText, QStringLiteral("7"));
    QCOMPARE(d.minute(), 0); // taken when the field is left
    rig.focus(d.hourText);
    QCOMPARE(d.minuteText->text(), QStringLiteral("07"));
    QCOMPARE(d.minute(), 7);

    d.hourText->clear();
    QTest::keyClicks(d.hourText, QStringLiteral("7"));
    QCOMPARE(d.hour(), 7); // at once
    rig.focus(d.minuteText);
    QCOMPARE(d.hourText->text(), QStringLiteral("7"));
    QCOMPARE(d.totalMinutes(), 7 * 60 + 7);
    // Only digits, two at most.
    d.hourText->clear();
    QTest::keyClicks(d.hourText, QStringLiteral("a1x234"));
    QCOMPARE(d.hourText->text(), QStringLiteral("12"));
    // The next step shows it with two digits again.
    rig.focus(d.hourText);
    d.stepUp();
    QCOMPARE(shown(d), QStringLiteral("13:07"));
}

void TestDurationEntry::entryStateNamesWhatCannotBeWritten_data()
{
    QTest::addColumn<bool>("seconds");
    QTest::addColumn<QString>("hours"); // typed into each field, in this order
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("secondsText");
    QTest::addColumn<int>("total"); // as read back
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("problem");

    using E = SM_DurationEntry::Entry;
    QTest::newRow("25:00 past an 18-hour maximum")
        << false << "25" << "00" << "" << 90000 << int(E::AboveMaximum)
        << "Absorb Time 25:00 is above its maximum of 18:00.";
    QTest::newRow("18:01") << false << "18" << "01" << "" << 64860 << int(E::AboveMaximum)
                           << "Absorb Time 18:01 is above its maximum of 18:00.";
    QTest::newRow("the maximum itself") << false << "18" << "00" << "" << 64800 << int(E::Complete) << "";
    QTest::newRow("below the minimum") << false << "0" << "5" << "" << 300 << int(E::BelowMinimum)
                                       << "Absorb Time 00:05 is below its minimum of 00:30.";
    QTest::newRow("hours left empty") << false << "" << "30" << "" << 1800 << int(E::EmptyField)
                                      << "Absorb Time is not complete: its hours field is empty.";
    QTest::newRow("minutes left empty") << false << "2" << "" << "" << 7200 << int(E::EmptyField)
                                        << "Absorb Time is not complete: its minutes field is empty.";
    QTest::newRow("seconds left empty") << true << "2" << "00" << "" << 7200 << int(E::EmptyField)
                                        << "Absorb Time is not complete: its seconds field is empty.";
    QTest::newRow("75 minutes") << false << "1" << "75" << "" << 8100 << int(E::PartAbove59)
                                << "Absorb Time: minutes run from 00 to 59, not 75.";
    QTest::newRow("60 seconds") << true << "1" << "00" << "60" << 3660 << int(E::PartAbove59)
                                << "Absorb Time: seconds run from 00 to 59, not 60.";
    // Hidden, the seconds field holds no text and stops nothing.
    QTest::newRow("seconds hidden") << false << "3" << "15" << "" << 11700 << int(E::Complete) << "";
}

void TestDurationEntry::entryStateNamesWhatCannotBeWritten()
{
    QFETCH(bool, seconds);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, secondsText);
    QFETCH(int, total);
    QFETCH(int, state);
    QFETCH(QString, problem);

    Rig rig;
    SM_DurationEntry &d = *rig.entry;
    d.setAccessibleName(QStringLiteral("Absorb Time"));
    d.setShowSeconds(seconds);
    d.setMaxTimeMinutes(1080);
    d.setMinTimeMinutes(30);
    d.setTotalMinutes(120);
    QSignalSpy edited(&d, &SM_DurationEntry::edited);
    const QList<std::pair<QLineEdit *, QString>> fields{
        {d.hourText, hours}, {d.minuteText, minutes}, {d.secondText, seconds ? secondsText : QStringLiteral("00")}};
    for (const auto &[field, text] : fields) {
        if (!field->isVisible())
            continue;
        rig.focus(field);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // Read as typed, also once the fields are left: nothing is brought into
    // range behind the user's back.
    QCOMPARE(d.totalSeconds(), total);
    rig.focus(d.hourText);
    QCOMPARE(d.totalSeconds(), total);
    QCOMPARE(int(d.entryState()), state);
    QCOMPARE(d.EntryProblem(), problem);
    QVERIFY(edited.size() >= 1);
    if (minutes == QStringLiteral("75"))
        QCOMPARE(d.minuteText->text(), QStringLiteral("75"));
    // A step brings it back within what may be written.
    d.stepDown();
    QCOMPARE(int(d.entryState()), int(SM_DurationEntry::Entry::Complete));
}

void TestDurationEntry::assignments()
{
    Rig rig;
    SM_DurationEntry &d = *rig.entry;
    QSignalSpy changed(&d, &SM_DurationEntry::changed);
    d.setTotalSeconds(930);
    QCOMPARE(shown(d), QStringLiteral("00:15"));
    QCOMPARE(d.totalSeconds(), 930);
    QCOMPARE(d.totalMinutes(), 15);
    d.setShowSeconds(true);
    QCOMPARE(shown(d), QStringLiteral("00:15:30"));

    d.setTotalMinutes(90);
    QCOMPARE(shown(d), QStringLiteral("01:30:00"));
    QCOMPARE(d.timeValue(), (SM_DurationEntry::TimeValue{1, 30, 0}));

    // No bounds on assignment, nor on a read: the state tells.
    d.setMaxTimeMinutes(60);
    d.setTotalMinutes(90);
    QCOMPARE(shown(d), QStringLiteral("01:30:00"));
    QCOMPARE(d.totalMinutes(), 90);
    QCOMPARE(d.entryState(), SM_DurationEntry::Entry::AboveMaximum);
    QCOMPARE(d.EntryProblem(), QStringLiteral("The duration 01:30:00 is above its maximum of 01:00:00."));
    QCOMPARE(changed.size(), 0);

    // Defaults fill the parts that are 0.
    SM_DurationEntry fresh;
    fresh.setTotalSeconds(3600);
    fresh.setDefaults(5, 20, 0);
    QCOMPARE(fresh.timeValue(), (SM_DurationEntry::TimeValue{1, 20, 0}));
    QCOMPARE(fresh.focusedField(), fresh.hourText);
}

QTEST_MAIN(TestDurationEntry)
#include "tst_SM_DurationEntry.moc"
