// Rescaling a view that its layouts place: fonts follow the text scale,
// fixed sizes and spacings the larger of the two ratios, everything from
// what it was when first seen, so that going back and forth ends where it
// began; a pop-up window of the view keeps its own measures.

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "controls/ViewRescale.h"

namespace {

const ViewScale LARGE{2.4, 3, 2.4};
const ViewScale SMALL{1.3, 2.2, 1.4};

struct View
{
    QWidget root;
    QVBoxLayout *layout = new QVBoxLayout(&root);
    QLabel *caption = new QLabel(QStringLiteral("Battery Voltage"));
    QPushButton *commit = new QPushButton;
    QLabel *inherits = new QLabel(QStringLiteral("Amps"));
    QWidget *popUp = new QWidget(&root, Qt::Dialog);

    View()
    {
        QFont font = caption->font();
        font.setPixelSize(24);
        caption->setFont(font);
        commit->setFixedSize(48, 48);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->setSpacing(6);
        layout->addWidget(caption);
        layout->addWidget(commit);
        layout->addWidget(inherits);
        popUp->setFixedSize(780, 480);
    }
};

} // namespace

class TestViewRescale : public QObject
{
    Q_OBJECT

private slots:
    void scalesAndComesBack();
    void aWidgetMadeLaterKeepsItsFactors();
};

void TestViewRescale::scalesAndComesBack()
{
    View v;
    ViewRescale::Apply(&v.root, LARGE, SMALL);
    // 1.4 / 2.4 of the text, and that ratio for sizes too (larger than 1.3 / 2.4).
    QCOMPARE(v.caption->font().pixelSize(), 14);
    QCOMPARE(v.commit->minimumSize(), QSize(28, 28));
    QCOMPARE(v.commit->maximumSize(), QSize(28, 28));
    QCOMPARE(v.layout->contentsMargins(), QMargins(6, 6, 6, 6));
    QCOMPARE(v.layout->spacing(), 4);
    // What has no font of its own is left to inherit; a pop-up keeps its size.
    QVERIFY(!v.inherits->testAttribute(Qt::WA_SetFont));
    QCOMPARE(v.popUp->minimumSize(), QSize(780, 480));

    ViewRescale::Apply(&v.root, SMALL, LARGE);
    QCOMPARE(v.caption->font().pixelSize(), 24);
    QCOMPARE(v.commit->minimumSize(), QSize(48, 48));
    QCOMPARE(v.layout->contentsMargins(), QMargins(10, 10, 10, 10));
    QCOMPARE(v.layout->spacing(), 6);

    // Many times over: no drift.
    for (int i = 0; i < 5; ++i) {
        ViewRescale::Apply(&v.root, LARGE, SMALL);
        ViewRescale::Apply(&v.root, SMALL, LARGE);
    }
    QCOMPARE(v.caption->font().pixelSize(), 24);
    QCOMPARE(v.commit->minimumSize(), QSize(48, 48));
}

// A widget added after a rescale was made at the factors then in force.
void TestViewRescale::aWidgetMadeLaterKeepsItsFactors()
{
    View v;
    ViewRescale::Apply(&v.root, LARGE, SMALL);
    auto *later = new QLabel(QStringLiteral("Ending Amps"));
    QFont font = later->font();
    font.setPixelSize(14);
    later->setFont(font);
    v.layout->addWidget(later);
    ViewRescale::Apply(&v.root, SMALL, LARGE);
    QCOMPARE(later->font().pixelSize(), 24);
    QCOMPARE(v.caption->font().pixelSize(), 24);
}

QTEST_MAIN(TestViewRescale)
#include "tst_ViewRescale.moc"
