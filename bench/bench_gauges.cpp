// Painting cost of one analog gauge, of the dashboard's gauge face and of a
// whole dashboard panel taking its responses, on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "controls/DashboardGauges.h"
#include "controls/StatusPanel.h"
#include "controls/GaugeArt.h"
#include "controls/vuMeterDataUnit.h"
#include "controls/vuMeterExtended.h"

namespace {
QVariantList run(double watts, uint flags1, uint flags2 = 0x1000)
{
    return {13.2, 96.5, 12.5, 3.7, watts, qlonglong(flags1), qlonglong(flags2),
            QStringLiteral("Shed"), qlonglong(0), QStringLiteral("0.0.0.0"), qlonglong(502)};
}

struct PowerGauge
{
    PowerGauge()
    {
        list.append(std::make_unique<vuMeterDataUnit>(0, 2, 0, 0, QImage(), std::nullopt,
                                                      std::nullopt, 110, 1000));
        gauge.resize(240, 240);
        gauge.setGaugeFont(GaugeArt::DisplayFont());
        gauge.setNeedlePosition({120, 160});
        gauge.setTitle(QStringLiteral("Power"));
        gauge.setUnits(QStringLiteral("Watts"));
        gauge.setBackgroundImage(GaugeArt::Dial({240, 240}, true));
        gauge.SetDataProvider(&list);
    }
    void set(double watts)
    {
        list.at(0)->setValue(watts);
        list.refresh();
    }
    VuDataList list;
    vuMeterExtended gauge;
};

// Frame i of a run of changing readings: 200 W to 1700 W, AUX 1 blinking.
double wattsOf(int i) { return 200 + (i % 16) * 100; }
uint flagsOf(int i) { return (i % 2) ? 0x4000 : 0; }

// Full repaints of a widget into an image, with `change` run before each.
template <typename Change>
void renderFrames(benchmark::State &state, QWidget &widget, Change change)
{
    QImage target(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&target);
    int i = 0;
    for (auto _ : state) {
        change(i++);
        target.fill(Qt::transparent);
        widget.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// A full repaint of a 240 × 240 gauge from its cached pictures.
void BM_GaugePaint240(benchmark::State &state)
{
    PowerGauge g;
    renderFrames(state, g.gauge, [&](int i) { g.set(wattsOf(i)); });
}
BENCHMARK(BM_GaugePaint240)->Unit(benchmark::kMicrosecond);

// What a new range costs a 240 × 240 gauge: graticule, labels and needle redrawn.
void BM_GaugeNewRange240(benchmark::State &state)
{
    PowerGauge g;
    QImage target(240, 240, QImage::Format_ARGB32_Premultiplied);
    g.gauge.render(&target);
    int i = 0;
    for (auto _ : state) {
        VuDataList list;
        list.append(std::make_unique<vuMeterDataUnit>(0, 2 + (i++ % 4), 0, 0, QImage(), std::nullopt,
                                                      std::nullopt, 110, 1000));
        g.gauge.SetDataProvider(&list);
        g.gauge.render(&target);
        g.gauge.SetDataProvider(&g.list);
    }
}
BENCHMARK(BM_GaugeNewRange240)->Unit(benchmark::kMicrosecond);

struct Face
{
    Face() : face(1, &window)
    {
        window.resize(face.size());
        window.setAutoFillBackground(true);
        face.Ranges().SetFromModel(24, 150, 94);
        face.SetPowerMeterMax(2);
        face.LayOut();
    }
    QWidget window; // an opaque window, as in the application
    DashboardGauges face;
};

// A full repaint of the whole gauge face (five gauges, faceplate, lamps), 769 × 473.
void BM_DashboardPaint(benchmark::State &state)
{
    Face f;
    renderFrames(state, f.face, [&](int i) { f.face.ApplyRunValues(run(wattsOf(i), flagsOf(i))); });
}
BENCHMARK(BM_DashboardPaint)->Unit(benchmark::kMicrosecond);

// One refresh of a shown face as the panel drives it: new readings, then the
// window repaints what changed into its backing store.
void BM_DashboardFrame(benchmark::State &state)
{
    Face f;
    f.window.show();
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        f.face.ApplyRunValues(run(wattsOf(i), flagsOf(i)));
        ++i;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DashboardFrame)->Unit(benchmark::kMicrosecond);

// The same readings again: nothing to repaint.
void BM_DashboardFrameUnchanged(benchmark::State &state)
{
    Face f;
    f.window.show();
    f.face.ApplyRunValues(run(1500, 0x4000));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        f.face.ApplyRunValues(run(1500, 0x4000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DashboardFrameUnchanged)->Unit(benchmark::kMicrosecond);

// One run-phase response to a shown dashboard panel: all thirteen alerts
// decided again (a warning stays set), needles and lamps moved, and what
// changed repainted.
void BM_PanelResponse(benchmark::State &state)
{
    StatusPanel panel;
    panel.resize(DashboardGauges::FACEPLATE_SIZE);
    panel.setAspect(StatusPanel::STATUS_PANEL_ASPECT_MEDIUM);
    panel.SetDataValues({qlonglong(150), qlonglong(0), qlonglong(0x1000), qlonglong(1700),
                         QStringLiteral("Shed"), qlonglong(24)});
    panel.SetPowerMeterMax(2);
    panel.show();
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        panel.SetDataValues(run(wattsOf(i), flagsOf(i), 0x1040));
        ++i;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PanelResponse)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
