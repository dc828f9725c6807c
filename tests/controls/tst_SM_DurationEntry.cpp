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
    void typedValuesAreReadWithinBounds();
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

void TestDurationEntry::typedValuesAreReadWithinBounds()
{
    Rig rig;
    SM_DurationEntry &d = *rig.entry;
    d.setMaxTimeMinutes(1080);
    d.setMinTimeMinutes(30);
    rig.focus(d.hourText);
    d.hourText->clear();
    QTest::keyClicks(d.hourText, QStringLiteral("25"));
    // 25:00 is above the maximum: what is read is the maximum.
    QCOMPARE(d.totalSeconds(), 1080 * 60);
    QCOMPARE(d.totalMinutes(), 1080);

    d.hourText->clear();
    QTest::keyClicks(d.hourText, QStringLiteral("0"));
    rig.focus(d.minuteText);
    d.minuteText->clear();
    QTest::keyClicks(d.minuteText, QStringLiteral("5"));
    // Still being typed: read as it stands, below the minimum.
    QCOMPARE(d.totalMinutes(), 30);
    d.minuteText->clear();
    QTest::keyClicks(d.minuteText, QStringLiteral("75"));
    QCOMPARE(d.totalMinutes(), 59);
    rig.focus(d.hourText);
    QCOMPARE(d.minuteText->text(), QStringLiteral("59"));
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

    // No bounds on assignment; a read applies them.
    d.setMaxTimeMinutes(60);
    d.setTotalMinutes(90);
    QCOMPARE(shown(d), QStringLiteral("01:30:00"));
    QCOMPARE(d.totalMinutes(), 60);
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
