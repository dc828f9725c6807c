// The controller's clock registers taken apart.

#include <QtTest>

#include "modules/VantrelClock.h"

namespace {

quint32 ctime0(int hour, int minute, int second, int weekdayBits)
{
    return quint32(weekdayBits) << 24 | quint32(hour) << 16 | quint32(minute) << 8 | quint32(second);
}

quint32 ctime1(int year, int month, int day)
{
    return quint32(year) << 16 | quint32(month) << 8 | quint32(day);
}

} // namespace

Q_DECLARE_METATYPE(VantrelClock)

class TestVantrelClock : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
};

void TestVantrelClock::decode_data()
{
    QTest::addColumn<quint32>("c0");
    QTest::addColumn<quint32>("c1");
    QTest::addColumn<quint32>("c2");
    QTest::addColumn<VantrelClock>("fields");
    QTest::addColumn<QDateTime>("when");

    QTest::newRow("Christmas afternoon")
        << ctime0(13, 30, 7, 0) << ctime1(2024, 12, 25) << 360u << VantrelClock{7, 30, 13, 1, 25, 12, 2024, 360}
        << QDateTime(QDate(2024, 12, 25), QTime(13, 30, 7));
    QTest::newRow("last weekday") << ctime0(23, 59, 59, 6) << ctime1(2025, 3, 1) << 60u
                                  << VantrelClock{59, 59, 23, 7, 1, 3, 2025, 60}
                                  << QDateTime(QDate(2025, 3, 1), QTime(23, 59, 59));
    // Bits outside each field's mask belong to no field.
    QTest::newRow("stray bits") << (ctime0(1, 2, 3, 0) | 0xF8C0C0C0u) << (ctime1(2025, 1, 2) | 0xF000F0E0u)
                                << 0xF005u << VantrelClock{3, 2, 1, 1, 2, 1, 2025, 5}
                                << QDateTime(QDate(2025, 1, 2), QTime(1, 2, 3));
    // A clock never set, or fields that name no date or time.
    QTest::newRow("all zero") << 0u << 0u << 0u << VantrelClock{0, 0, 0, 1, 0, 0, 0, 0} << QDateTime();
    QTest::newRow("all ones") << 0xFFFFFFFFu << 0xFFFFFFFFu << 0xFFFFFFFFu
                              << VantrelClock{63, 63, 31, 8, 31, 15, 4095, 4095} << QDateTime();
    QTest::newRow("30 February") << ctime0(8, 0, 0, 2) << ctime1(2024, 2, 30) << 0u
                                 << VantrelClock{0, 0, 8, 3, 30, 2, 2024, 0} << QDateTime();
}

void TestVantrelClock::decode()
{
    QFETCH(quint32, c0);
    QFETCH(quint32, c1);
    QFETCH(quint32, c2);
    QFETCH(VantrelClock, fields);
    QFETCH(QDateTime, when);
    const VantrelClock clock = VantrelClock::Decode(c0, c1, c2);
    QCOMPARE(clock, fields);
    QCOMPARE(clock.DateTime(), when);
}

QTEST_GUILESS_MAIN(TestVantrelClock)
#include "tst_VantrelClock.moc"
