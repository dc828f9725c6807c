// The contrast check the view tests rely on: from the picture of a window it
// must find a text that does not stand out from its ground, on every kind of
// widget the views use, also where only part of the text crosses a ground of
// another colour, and must pass texts that read well, large texts and
// disabled controls at their own thresholds, and texts out of view.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "controls/AppFonts.h"
#include "controls/PaintedTexts.h"
#include "support/ContrastCheck.h"

namespace {

constexpr QRgb GREEN = 0x00FF00;
constexpr QRgb LIGHT_GREY = 0xE8E8E8;
constexpr QRgb WHITE = 0xFFFFFF;
constexpr QRgb CREAM = 0xF5F0E0;

void colour(QWidget *w, QRgb text, std::optional<QRgb> ground = std::nullopt)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(g, role, QColor(text));
    if (ground) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, QColor(*ground));
    }
    w->setPalette(p);
}

// A window of one colour holding the widgets a case builds.
struct Window
{
    QWidget top;
    QVBoxLayout *column;

    explicit Window(QRgb ground = GREEN)
    {
        top.setAutoFillBackground(true);
        colour(&top, 0x000000, ground);
        top.setFont(AppFonts::Panel(13));
        column = new QVBoxLayout(&top);
        top.resize(360, 200);
    }

    QList<LayoutCheck::Finding> check()
    {
        top.show();
        if (!QTest::qWaitForWindowExposed(&top))
            return {{QStringLiteral("window"), {}, QStringLiteral("not shown")}};
        return ContrastCheck::Check(&top);
    }
};

QString describe(const QList<LayoutCheck::Finding> &findings)
{
    return LayoutCheck::Describe(findings);
}

// Half dark, half cream, as a label crossing a gauge's face sees it.
class TwoGrounds : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width() / 2, height()), QColor(0x202020));
        p.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), QColor(CREAM));
    }
};

// Paints one text, in a font of its own, and tells where.
class Painted : public QWidget, public PaintedTexts
{
public:
    Painted(QRgb ink, QWidget *parent, const QFont &drawnIn = AppFonts::Panel(13))
        : QWidget(parent)
        , _ink(ink)
        , _font(drawnIn)
    {
        setMinimumSize(160, 40);
    }
    QList<Text> paintedTexts() const override
    {
        const QFontMetrics fm(_font);
        return {{QStringLiteral("Volts"), QRectF(QPointF(10, 8), QSizeF(fm.size(0, QStringLiteral("Volts")))), {}}};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(CREAM));
        p.setPen(QColor(_ink));
        p.setFont(_font);
        const Text t = paintedTexts().first();
        p.drawText(t.drawn, Qt::AlignLeft | Qt::AlignTop, t.text);
    }

private:
    QRgb _ink;
    QFont _font;
};

} // namespace

class TestContrastCheck : public QObject
{
    Q_OBJECT

private slots:
    void findsTextsThatDoNotStandOut_data();
    void findsTextsThatDoNotStandOut();
    void aTextCrossingIntoAnotherGround();
    void textsOutOfViewAreNotJudged();
    void readingOfAPicture();
};

void TestContrastCheck::findsTextsThatDoNotStandOut_data()
{
    using Build = std::function<void(Window &)>;
    QTest::addColumn<QRgb>("ground");
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("found"); // empty: nothing may be found

    const auto label = [](QRgb ink, int pixels, bool bold = false) {
        return Build([=](Window &w) {
            auto *l = new QLabel(QStringLiteral("Autodetect Vantrels"), &w.top);
            l->setObjectName(QStringLiteral("caption"));
            l->setFont(AppFonts::Panel(pixels, bold));
            colour(l, ink);
            w.column->addWidget(l);
        });
    };
    QTest::newRow("light grey on green") << GREEN << label(LIGHT_GREY, 13) << QStringLiteral("caption: \"Autodetect Vantrels\" contrast 1.1");
    QTest::newRow("black on green") << GREEN << label(0x000000, 13) << QString();
    // 3.5:1: enough for large text only.
    QTest::newRow("grey on white, small") << WHITE << label(0x8A8A8A, 13) << QStringLiteral("needs 4.5:1");
    QTest::newRow("grey on white, large") << WHITE << label(0x8A8A8A, 26) << QString();
    QTest::newRow("grey on white, large because bold") << WHITE << label(0x8A8A8A, 20, true) << QString();
    // Thin strokes cover no pixel whole; the colour they are drawn in counts.
    QTest::newRow("small, at the least") << WHITE << label(0x767676, 9) << QString();
    QTest::newRow("small, just below") << WHITE << label(0x7A7A7A, 9) << QStringLiteral("contrast 4.29:1 (#7a7a7a on #ffffff)");
    QTest::newRow("grey on white, bold but small") << WHITE << label(0x8A8A8A, 16, true) << QStringLiteral("needs 4.5:1");
    // On a line of its own under a readable one, in a framed box (whose
    // text is set in from the frame).
    QTest::newRow("dark red in rich text on navy") << QRgb(0x000080) << Build([](Window &w) {
        auto *l = new QLabel(QStringLiteral("<b>FET: </b>39.0°C<br/><b>BAT: </b><b><font color='#880000'>Sensor Not "
                                            "Installed</font></b>"),
                             &w.top);
        l->setObjectName(QStringLiteral("battery"));
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setMinimumHeight(80);
        colour(l, 0xEEEEEE);
        w.column->addWidget(l);
    }) << QStringLiteral("battery: \"FET: 39.0°C BAT: Sensor Not Installed\" contrast 1.5");
    QTest::newRow("rich text, every line readable") << QRgb(0x000080) << Build([](Window &w) {
        auto *l = new QLabel(QStringLiteral("<b>FET: </b>39.0°C<br/><b>BAT: </b>25.0°C"), &w.top);
        l->setFrameShape(QFrame::Box);
        colour(l, 0xEEEEEE);
        w.column->addWidget(l);
    }) << QString();
    // Under a widget stacked above it, a text is not what the picture shows.
    QTest::newRow("covered by a box above") << GREEN << Build([](Window &w) {
        auto *l = new QLabel(QStringLiteral("Covered"), &w.top);
        colour(l, LIGHT_GREY);
        l->move(20, 20);
        l->adjustSize();
        auto *box = new QWidget(&w.top);
        box->setAutoFillBackground(true);
        colour(box, 0x000000, 0x333333);
        box->setGeometry(l->geometry().adjusted(-4, -4, 4, 4));
    }) << QString();

    const auto disabledButton = [](QRgb ink) {
        return Build([=](Window &w) {
            auto *b = new QPushButton(QStringLiteral("Check For Updates"), &w.top);
            b->setObjectName(QStringLiteral("updates"));
            colour(b, ink, WHITE);
            b->setEnabled(false);
            w.column->addWidget(b);
        });
    };
    QTest::newRow("disabled, legible as disabled") << WHITE << disabledButton(0x8A8A8A) << QString();
    QTest::newRow("disabled, too faint") << WHITE << disabledButton(0xB0B0B0) << QStringLiteral("as a disabled control");

    // Each kind of widget, light grey on green.
    const auto faint = [](std::function<QWidget *(QWidget *)> make) {
        return Build([=](Window &w) {
            QWidget *control = make(&w.top);
            control->setObjectName(QStringLiteral("control"));
            colour(control, LIGHT_GREY, GREEN);
            w.column->addWidget(control);
        });
    };
    QTest::newRow("push button") << GREEN << faint([](QWidget *p) { return new QPushButton(QStringLiteral("Update Now"), p); })
                                 << QStringLiteral("control: \"Update Now\" contrast");
    QTest::newRow("check box") << GREEN << faint([](QWidget *p) { return new QCheckBox(QStringLiteral("Enable Data Logging"), p); })
                               << QStringLiteral("control: \"Enable Data Logging\" contrast");
    QTest::newRow("combo box") << GREEN << faint([](QWidget *p) {
        auto *c = new QComboBox(p);
        c->addItems({QStringLiteral("Daily"), QStringLiteral("Weekly")});
        return c;
    }) << QStringLiteral("control: \"Daily\" contrast");
    QTest::newRow("line edit") << GREEN << faint([](QWidget *p) { return new QLineEdit(QStringLiteral("127.0.0.1"), p); })
                               << QStringLiteral("control: \"127.0.0.1\" contrast");
    QTest::newRow("spin box") << GREEN << faint([](QWidget *p) {
        auto *s = new QSpinBox(p);
        s->setRange(0, 999);
        s->setValue(458);
        return s;
    }) << QStringLiteral("control: \"458\" contrast");
    QTest::newRow("group box title") << GREEN << faint([](QWidget *p) {
        auto *g = new QGroupBox(QStringLiteral("Ending Amps"), p);
        g->setMinimumHeight(40);
        return g;
    }) << QStringLiteral("control: \"Ending Amps\" contrast");
    QTest::newRow("list of items") << GREEN << faint([](QWidget *p) {
        auto *list = new QListWidget(p);
        list->addItem(QStringLiteral("Weekly"));
        list->setFixedHeight(60);
        return list;
    }) << QStringLiteral("control: \"Weekly\" contrast");
    // The text after its icon is what is read, not the icon.
    QTest::newRow("list with icons") << QRgb(0x15181C) << Build([](Window &w) {
        auto *list = new QListWidget(&w.top);
        QPixmap icon(40, 40);
        icon.fill(QColor(0x35, 0x37, 0x3B));
        list->setIconSize(icon.size());
        list->addItem(new QListWidgetItem(QIcon(icon), QStringLiteral("Documents")));
        colour(list, 0xE8E8E8, 0x15181C);
        list->setFixedHeight(80);
        w.column->addWidget(list);
    }) << QString();
    QTest::newRow("readable controls") << GREEN << Build([](Window &w) {
        w.column->addWidget(new QCheckBox(QStringLiteral("Enable Data Logging"), &w.top));
        auto *s = new QSpinBox(&w.top);
        s->setValue(42);
        w.column->addWidget(s);
        w.column->addWidget(new QLineEdit(QStringLiteral("127.0.0.1"), &w.top));
    }) << QString();
    QTest::newRow("painted, faint") << GREEN << Build([](Window &w) {
        auto *p = new Painted(0xE0E0E0, &w.top);
        p->setObjectName(QStringLiteral("gauge"));
        w.column->addWidget(p);
    }) << QStringLiteral("gauge: \"Volts\"");
    QTest::newRow("painted, readable") << GREEN << Build([](Window &w) { w.column->addWidget(new Painted(0x000000, &w.top)); })
                                       << QString();
    // Small text painted by a widget whose own font is large: the small one
    // needs 4.5:1 (grey on cream, 3.46:1).
    QTest::newRow("painted small, the widget's font large") << GREEN << Build([](Window &w) {
        auto *p = new Painted(0x808080, &w.top);
        p->setObjectName(QStringLiteral("gauge"));
        p->setFont(AppFonts::Panel(30));
        w.column->addWidget(p);
    }) << QStringLiteral("needs 4.5:1");
}

void TestContrastCheck::findsTextsThatDoNotStandOut()
{
    using Build = std::function<void(Window &)>;
    QFETCH(QRgb, ground);
    QFETCH(Build, build);
    QFETCH(QString, found);
    Window w(ground);
    build(w);
    const QList<LayoutCheck::Finding> findings = w.check();
    if (found.isEmpty()) {
        QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
    } else {
        QCOMPARE(findings.size(), 1);
        QVERIFY2(describe(findings).contains(found), qPrintable(describe(findings)));
    }
}

// Light text that reads on the dark half and not on the cream one.
void TestContrastCheck::aTextCrossingIntoAnotherGround()
{
    for (const bool crossing : {true, false}) {
        TwoGrounds top;
        top.resize(300, 60);
        auto *label = new QLabel(QStringLiteral("Config Data"), &top);
        label->setObjectName(QStringLiteral("tab"));
        label->setFont(AppFonts::Panel(16));
        colour(label, LIGHT_GREY);
        label->adjustSize();
        // Over the dark half only, or from it into the cream one.
        label->move(crossing ? 150 - label->width() / 2 : 4, 20);
        QVERIFY(label->width() < 146);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        const QList<LayoutCheck::Finding> findings = ContrastCheck::Check(&top);
        if (crossing) {
            QCOMPARE(findings.size(), 1);
            QVERIFY2(describe(findings).contains(QStringLiteral("on #f5f0e0")), qPrintable(describe(findings)));
        } else {
            QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
        }
    }
}

void TestContrastCheck::textsOutOfViewAreNotJudged()
{
    Window w;
    auto *scroll = new QScrollArea(&w.top);
    scroll->setFixedHeight(80);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->addWidget(new QLabel(QStringLiteral("Readable"), content));
    column->addSpacing(400);
    auto *faint = new QLabel(QStringLiteral("Faint"), content);
    faint->setObjectName(QStringLiteral("faint"));
    colour(faint, LIGHT_GREY);
    column->addWidget(faint);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    w.column->addWidget(scroll);
    QList<LayoutCheck::Finding> findings = w.check();
    QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
    faint->hide();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    findings = ContrastCheck::Check(&w.top);
    QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
    faint->show();
    QCoreApplication::processEvents();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    findings = ContrastCheck::Check(&w.top);
    QCOMPARE(findings.size(), 1);
    QVERIFY2(describe(findings).contains(QStringLiteral("faint: \"Faint\"")), qPrintable(describe(findings)));
}

// The measure itself, on a picture drawn here.
void TestContrastCheck::readingOfAPicture()
{
    QImage picture(200, 40, QImage::Format_RGB32);
    picture.fill(QColor(WHITE));
    const QRect box(10, 10, 120, 20);
    ContrastCheck::Reading blank = ContrastCheck::Read(picture, box, 16, QRegion(picture.rect()));
    QVERIFY(!blank.inked);
    {
        QPainter p(&picture);
        p.setFont(AppFonts::Panel(14));
        p.setPen(QColor(0x767676));
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Float Time"));
    }
    const ContrastCheck::Reading r = ContrastCheck::Read(picture, box, 16, QRegion(picture.rect()));
    QVERIFY(r.inked);
    QCOMPARE(r.ground, QColor(WHITE));
    QCOMPARE(r.text, QColor(0x767676));
    QVERIFY(qAbs(r.ratio - 4.54) < 0.01);
}

QTEST_MAIN(TestContrastCheck)
#include "tst_ContrastCheck.moc"
