// The write progress box has the application dialogs' look and is sized from
// the font it draws with, at every text scale.

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "controls/AppFonts.h"
#include "controls/AppStyle.h"
#include "controls/WriteProgressBox.h"
#include "controls/menus/OfflineMenuClass.h"
#include "support/ContrastCheck.h"
#include "support/LayoutCheck.h"
#include "support/ViewArtifacts.h"

class TestWriteProgressBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AppStyle::Apply(0x00FF00, 1); }
    void holdsItsTextAtEveryScale_data();
    void holdsItsTextAtEveryScale();
};

void TestWriteProgressBox::holdsItsTextAtEveryScale_data()
{
    QTest::addColumn<double>("textScale");
    QTest::newRow("800") << 1.2;
    QTest::newRow("1920") << 2.4;
}

void TestWriteProgressBox::holdsItsTextAtEveryScale()
{
    QFETCH(double, textScale);
    QWidget window;
    window.resize(1200, 700);
    window.setFont(AppFonts::Default(textScale));
    auto *box = new WriteProgressBox(&window);
    window.show();
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QLabel *label = box->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->font().pixelSize(), qRound(12 * textScale));
    // In the middle of the window, its text whole and readable.
    QCOMPARE(box->geometry().center(), window.rect().center());
    QVERIFY2(LayoutCheck::Check(box).isEmpty(), qPrintable(LayoutCheck::Describe(LayoutCheck::Check(box))));
    QVERIFY2(ContrastCheck::Check(box).isEmpty(), qPrintable(LayoutCheck::Describe(ContrastCheck::Check(box))));
    const QImage image = ViewArtifacts::Grab(*box);
    QCOMPARE(image.pixelColor(image.width() / 2, 2), QColor(OfflineMenuClass::GROUND));
    QVERIFY(ViewArtifacts::Save(image, QStringLiteral("write-progress-%1").arg(QTest::currentDataTag())));
}

QTEST_MAIN(TestWriteProgressBox)
#include "tst_WriteProgressBox.moc"
