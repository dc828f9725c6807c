// What the panel simulator costs while nobody works it: CPU (getrusage)
// and resident memory over a window of S seconds, on the offscreen platform.
//
//   sim_idle --scene still --seconds S       one simulator shown, stopped on its first screen
//   sim_idle --scene animation --seconds S   one simulator shown, playing the status animation
//   sim_idle --scene hidden --count N        N dashboard simulator tabs, never opened
//   sim_idle --scene opened --count N        N dashboard simulator tabs, each opened once and hidden again
//   bench/run_sim_idle.sh [build dir]        all four

#include "controls/PanelSimulatorHost.h"
#include "simulator/engine/PanelSimulator.h"
#include "simulator/view/PanelSimulatorView.h"

#include "ProcessUsage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Lets the event loop run for `ms` of wall time.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void click(PanelSimulator &sim, SimKey key)
{
    sim.pointerPress(key);
    sim.pointerRelease(key);
}

void report(const char *scene, int count, double window, double cpu, long rssBefore, long rssAfter, quint64 refreshes)
{
    std::printf("sim_idle: scene=%s count=%d window_s=%.2f cpu_s=%.4f core_share=%.3f%% rss_before_kb=%ld "
                "rss_after_kb=%ld rss_added_kb=%ld refreshes=%llu\n",
                scene, count, window, cpu, cpu / window * 100.0, rssBefore, rssAfter, rssAfter - rssBefore,
                static_cast<unsigned long long>(refreshes));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption sceneOption(QStringLiteral("scene"), QStringLiteral("still, animation, hidden or opened."),
                                         QStringLiteral("SCENE"), QStringLiteral("still"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Measured window."),
                                           QStringLiteral("S"), QStringLiteral("20"));
    const QCommandLineOption countOption(QStringLiteral("count"), QStringLiteral("Simulators of the hidden scene."),
                                         QStringLiteral("N"), QStringLiteral("256"));
    parser.addOptions({sceneOption, secondsOption, countOption});
    parser.addHelpOption();
    parser.process(app);
    const QString scene = parser.value(sceneOption);
    const int window = parser.value(secondsOption).toInt();
    const int count = parser.value(countOption).toInt();
    if (window < 1 || window > 600 || count < 1 || count > 4096
        || (scene != QLatin1String("still") && scene != QLatin1String("animation") && scene != QLatin1String("hidden")
            && scene != QLatin1String("opened"))) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }
    // Start-up plays the logo for some seconds; the window begins after it.
    constexpr int START_UP_MS = 8000;

    if (scene == QLatin1String("hidden") || scene == QLatin1String("opened")) {
        // The simulator tabs of dashboards: never shown, or each shown once
        // (the user opened every tab) and hidden again.
        QWidget parent;
        parent.resize(1140, 560);
        const long rssBefore = residentKb();
        std::vector<QWidget *> simulators;
        for (int i = 0; i < count; ++i) {
            QWidget *page = MakePanelSimulator(&parent);
            page->setGeometry(parent.rect());
            simulators.push_back(page);
        }
        if (scene == QLatin1String("opened")) {
            parent.show();
            for (QWidget *page : simulators) {
                page->hide();
                page->show();
                QCoreApplication::processEvents();
                page->hide();
            }
            parent.hide();
        }
        runFor(START_UP_MS);
        const double cpuStart = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        runFor(window * 1000);
        const double wall = double(clock.elapsed()) / 1000.0;
        report(qPrintable(scene), count, wall, cpuSeconds() - cpuStart, rssBefore, residentKb(), 0);
        return 0;
    }

    PanelSimulatorPane pane;
    pane.resize(1140, 560);
    pane.show();
    PanelSimulator &sim = *pane.simulator();
    runFor(START_UP_MS);
    if (sim.currentScreen() != 130) {
        std::fprintf(stderr, "start-up did not stop on the first screen (screen %d)\n", sim.currentScreen());
        return 1;
    }
    if (scene == QLatin1String("animation")) {
        for (int i = 0; i < 3; ++i) // first status screen, second, the animation
            click(sim, SimKey::Status);
        runFor(500);
        if (!sim.isPlaying() || sim.currentScreen() < 1296 || sim.currentScreen() > 1524) {
            std::fprintf(stderr, "not in the status animation (screen %d)\n", sim.currentScreen());
            return 1;
        }
    }
    const long rssBefore = residentKb();
    const quint64 refreshesBefore = sim.refreshCount();
    const double cpuStart = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    runFor(window * 1000);
    const double wall = double(clock.elapsed()) / 1000.0;
    report(qPrintable(scene), 1, wall, cpuSeconds() - cpuStart, rssBefore, residentKb(),
           sim.refreshCount() - refreshesBefore);
    return 0;
}
