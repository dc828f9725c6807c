// The date and time chooser on the offscreen platform: what the user
// changes becomes the selected date once, what a caller sets shows without
// being taken for a change, midnight stays midnight.

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "controls/TimeDateChooser.h"
#include "controls/AccessibleDateField.h"

class TestTimeDateChooser : public QObject
{
    Q_OBJECT

private slots:
    void startsAtNow();
    void settingShowsWithoutAChange_data();
    void settingShowsWithoutAChange();
    void userChangesMakeTheDateOnce();
    void calendarTextStaysBlack();
};

void TestTimeDateChooser::startsAtNow()
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    TimeDateChooser chooser;
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QVERIFY(chooser.selectedDate() >= before && chooser.selectedDate() <= after);
    QCOMPARE(chooser.date->date(), chooser.selectedDate().date());
    QCOMPARE(chooser.hours->value(), chooser.selectedDate().time().hour());
    QCOMPARE(chooser.hours->maximum(), 23);
    QCOMPARE(chooser.minutes->maximum(), 59);
    // The steppers and the date's text show what is behind them.
    QCOMPARE(chooser.hours->palette().color(QPalette::Base).alpha(), 77);
    QCOMPARE(chooser.date->TextInputField()->palette().color(QPalette::Base).alpha(), 77);
}

void TestTimeDateChooser::settingShowsWithoutAChange_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::newRow("midnight") << QDateTime(QDate(2025, 3, 3), QTime(0, 15));
    QTest::newRow("noon") << QDateTime(QDate(2025, 3, 3), QTime(12, 0));
    QTest::newRow("late") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 30));
}

void TestTimeDateChooser::settingShowsWithoutAChange()
{
    QFETCH(QDateTime, when);
    TimeDateChooser chooser;
    QSignalSpy changes(&chooser, &TimeDateChooser::change);
    QSignalSpy selected(&chooser, &TimeDateChooser::selectedDateChanged);
    chooser.setSelectedDate(when);
    QCOMPARE(chooser.selectedDate(), when);
    QCOMPARE(chooser.date->date(), when.date());
    QCOMPARE(chooser.hours->value(), when.time().hour());
    QCOMPARE(chooser.minutes->value(), when.time().minute());
    QCOMPARE(changes.size(), 0);
    QCOMPARE(selected.size(), 1);
    chooser.setSelectedDate(when);
    QCOMPARE(selected.size(), 1);
}

void TestTimeDateChooser::userChangesMakeTheDateOnce()
{
    TimeDateChooser chooser;
    chooser.setSelectedDate(QDateTime(QDate(2025, 3, 3), QTime(23, 5, 40)));
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QSignalSpy changes(&chooser, &TimeDateChooser::change);
    QSignalSpy selected(&chooser, &TimeDateChooser::selectedDateChanged);

    // A step of the hours: midnight, seconds dropped, one change.
    chooser.hours->setFocus();
    QTest::keyClick(chooser.hours, Qt::Key_Down);
    QCOMPARE(chooser.selectedDate(), QDateTime(QDate(2025, 3, 3), QTime(22, 5, 0)));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(selected.size(), 1);
    chooser.hours->selectAll();
    QTest::keyClicks(chooser.hours, QStringLiteral("0"));
    QCOMPARE(chooser.selectedDate().time(), QTime(0, 5));
    QCOMPARE(chooser.hours->value(), 0);
    QCOMPARE(changes.size(), 2);

    // Typed minutes.
    chooser.minutes->selectAll();
    QTest::keyClicks(chooser.minutes, QStringLiteral("42"));
    QCOMPARE(chooser.selectedDate().time(), QTime(0, 42));
    QCOMPARE(chooser.minutes->value(), 42);

    // Another day keeps the time.
    const qsizetype before = changes.size();
    chooser.date->setDate(QDate(2025, 3, 4));
    QCOMPARE(chooser.selectedDate(), QDateTime(QDate(2025, 3, 4), QTime(0, 42)));
    QCOMPARE(changes.size(), before + 1);
    QCOMPARE(chooser.date->date(), QDate(2025, 3, 4));
}

void TestTimeDateChooser::calendarTextStaysBlack()
{
    QWidget host;
    QPalette yellow = host.palette();
    yellow.setColor(QPalette::Text, QColor(0xFFFF00));
    yellow.setColor(QPalette::WindowText, QColor(0xFFFF00));
    auto *field = new AccessibleDateField(&host);
    host.setPalette(yellow);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(field->palette().color(QPalette::Text), QColor(0xFFFF00));
    QCOMPARE(field->calendarWidget()->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(field->calendarWidget()->palette().color(QPalette::WindowText), QColor(Qt::black));

    // The text input can be put in place of the field's own.
    auto *input = new QLineEdit;
    field->setTextInputField(input);
    QCOMPARE(field->TextInputField(), input);
}

QTEST_MAIN(TestTimeDateChooser)
#include "tst_TimeDateChooser.moc"
