#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "dialogs/EULAShower.h"

namespace {

struct Dialog
{
    Dialog()
    {
        shower.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shower));
    }

    QTextEdit *text() const { return shower.findChild<QTextEdit *>(QStringLiteral("EULATxt")); }
    QPushButton *button(const char *name) const { return shower.findChild<QPushButton *>(QLatin1String(name)); }

    // Dark pixels inside the text area's viewport: the drawn text.
    int inkInTextArea(const QString &screenshot)
    {
        const QImage image = shower.grab().toImage();
        const QString dir = qEnvironmentVariable("VANTREL_TEST_ARTIFACTS", QDir::tempPath()) + QStringLiteral("/dialogs");
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + screenshot);

        const qreal dpr = image.devicePixelRatio();
        const QWidget *viewport = text()->viewport();
        const QRect area(viewport->mapTo(&shower, QPoint(0, 0)) * dpr, viewport->size() * dpr);
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (QColor(image.pixel(x, y)).lightness() < 96)
                    ++ink;
            }
        }
        return ink;
    }

    EULAShower shower;
    QSignalSpy accepted{&shower, &EULAShower::eulaAccept};
    QSignalSpy declined{&shower, &EULAShower::eulaDecline};
};

} // namespace

class tst_EULAShower : public QObject
{
    Q_OBJECT

private slots:
    void showsShippedAgreement();
    void missingFileLeavesTextEmpty();
    void buttonsReportTheAnswer_data();
    void buttonsReportTheAnswer();
    void escapeAndCloseAnswerNothing();
};

void tst_EULAShower::showsShippedAgreement()
{
    Dialog d;
    d.shower.setEULAFile(QString(EULAShower::EULA_FILE));
    QTRY_VERIFY(!d.text()->toPlainText().isEmpty());

    const QString plain = d.text()->toPlainText();
    QVERIFY(plain.contains(QStringLiteral("WITHOUT WARRANTY OF ANY KIND")));
    QVERIFY(plain.contains(QStringLiteral("You change controller settings at your own risk.")));
    QVERIFY(d.text()->isReadOnly());

    // Every heading is bold and underlined.
    QStringList headings;
    for (QTextBlock block = d.text()->document()->begin(); block.isValid(); block = block.next()) {
        if (block.length() <= 1)
            continue;
        const QTextCharFormat format = block.begin().fragment().charFormat();
        if (format.fontWeight() >= QFont::Bold) {
            QVERIFY2(format.fontUnderline(), qPrintable(block.text()));
            headings << block.text();
        }
    }
    QVERIFY(headings.contains(QStringLiteral("4. No warranty")));
    QVERIFY(headings.contains(QStringLiteral("2. Changing controller settings")));

    QVERIFY(d.inkInTextArea(QStringLiteral("eula.png")) > 500);
}

void tst_EULAShower::missingFileLeavesTextEmpty()
{
    Dialog d;
    d.shower.setEULAFile(QStringLiteral("Missing.txt"));
    QTest::qWait(20);
    QVERIFY(d.text()->toPlainText().isEmpty());
    QCOMPARE(d.inkInTextArea(QStringLiteral("eula-missing.png")), 0);

    QTest::mouseClick(d.button("AcceptBtn"), Qt::LeftButton);
    QTest::mouseClick(d.button("declineBtn"), Qt::LeftButton);
    QCOMPARE(d.accepted.size(), 1);
    QCOMPARE(d.declined.size(), 1);
}

void tst_EULAShower::buttonsReportTheAnswer_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("accept");

    QTest::newRow("accept") << QByteArray("AcceptBtn") << QStringLiteral("Accept") << true;
    QTest::newRow("decline") << QByteArray("declineBtn") << QStringLiteral("Decline") << false;
}

// Pressed before the text has arrived; the dialog stays up for its opener to close.
void tst_EULAShower::buttonsReportTheAnswer()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, caption);
    QFETCH(bool, accept);

    Dialog d;
    d.shower.setEULAFile(QString(EULAShower::EULA_FILE));
    QPushButton *pressed = d.button(button.constData());
    QVERIFY(pressed);
    QCOMPARE(pressed->text(), caption);
    QVERIFY(d.text()->toPlainText().isEmpty());
    QTest::mouseClick(pressed, Qt::LeftButton);

    QCOMPARE(d.accepted.size(), accept ? 1 : 0);
    QCOMPARE(d.declined.size(), accept ? 0 : 1);
    QVERIFY(d.shower.isVisible());
    QTRY_VERIFY(!d.text()->toPlainText().isEmpty());
}

void tst_EULAShower::escapeAndCloseAnswerNothing()
{
    Dialog d;
    QTest::keyClick(&d.shower, Qt::Key_Escape);
    QTest::keyClick(d.button("AcceptBtn"), Qt::Key_Return);
    d.shower.close();
    QVERIFY(d.shower.isVisible());
    QCOMPARE(d.accepted.size(), 0);
    QCOMPARE(d.declined.size(), 0);
}

QTEST_MAIN(tst_EULAShower)
#include "tst_EULAShower.moc"
