// The poll engine at scale: one process polls N controllers (served by
// poll_scale_server on ports BASE .. BASE+N-1) at the one-second cadence,
// through the device containers and the poll loop, without views. Once every
// first sweep is done it measures CPU (getrusage) and memory over a window of
// S seconds. With --views every device also has its status row, a real
// status panel reading its values from the cache four times a second, in a
// window on the offscreen platform.
//
//   poll_scale --port BASE --devices N --seconds S [--views]
//   bench/run_poll_scale.sh build        all sizes, beside the libmodbus anchor

#include "QuennickSettings.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanel.h"
#include "controls/StatusPanelAdapter.h"
#include "controls/StatusPanelContainer.h"
#include "support/FakePanel.h"

#include "ProcessUsage.h"
#include "ScaleRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

int main(int argc, char *argv[])
{
    bool views = false;
    for (int i = 1; i < argc; ++i)
        views = views || qstrcmp(argv[i], "--views") == 0;
    std::unique_ptr<QCoreApplication> application;
    if (views)
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;

    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("views"), QStringLiteral("Give every device its status row.")));
    const std::optional<ScaleRun::Arguments> arguments = ScaleRun::Parse(parser, app);
    if (!arguments)
        return 2;
    const int base = arguments->base;
    const int count = arguments->count;
    const int windowSeconds = arguments->windowSeconds;

    QuennickSettings settings;
    PollLoop loop(&settings);
    std::unique_ptr<QWidget> window;
    if (views) {
        window = std::make_unique<QWidget>();
        window->resize(800, 30 * count + 20);
        window->show();
    }
    QList<StatusPanelContainer *> devices;
    long replies = 0;
    long lost = 0;
    for (int i = 0; i < count; ++i) {
        auto descriptor = std::make_shared<TvdModbusDescriptorIp>(0, QStringLiteral("127.0.0.1"), QString(), QString(),
                                                                  QString::number(base + i));
        DevicePanel *panel = nullptr;
        if (views) {
            auto *row = new StatusPanel(window.get());
            row->setGeometry(0, 30 * i, 800, 30);
            row->setAspect(StatusPanelStates::STATUS_PANEL_ASPECT_MINI);
            row->show();
            panel = new StatusPanelAdapter(row);
        } else {
            panel = new FakePanel;
        }
        auto *c = StatusPanelContainer::Open(descriptor, panel, true, PollTimings{}, &app);
        QObject::connect(c, &StatusPanelContainer::rxEvent, [&replies] { ++replies; });
        QObject::connect(c, &StatusPanelContainer::requestLost, [&lost] { ++lost; });
        loop.Add(c);
        devices.append(c);
    }
    loop.Start();

    QElapsedTimer clock;
    clock.start();
    rusage start{};
    long startReplies = 0;
    long startLost = 0;
    qint64 startMs = 0;
    long rssAfterSweep = 0;

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (startMs == 0) {
            for (StatusPanelContainer *c : devices)
                if (c->activeState() != StatusPanelContainer::A_STATE_DYNAMIC_POLL) {
                    if (clock.elapsed() > 60000) {
                        std::fprintf(stderr, "first sweeps not done after 60 s\n");
                        app.exit(1);
                    }
                    return;
                }
            getrusage(RUSAGE_SELF, &start);
            startReplies = replies;
            startLost = lost;
            startMs = clock.elapsed();
            rssAfterSweep = residentKb();
            // Nothing of this program's own wakes up during the window.
            watch.setSingleShot(true);
            watch.start(windowSeconds * 1000);
            return;
        }
        rusage end{};
        getrusage(RUSAGE_SELF, &end);
        const double user = seconds(end.ru_utime) - seconds(start.ru_utime);
        const double sys = seconds(end.ru_stime) - seconds(start.ru_stime);
        const long requests = replies - startReplies + lost - startLost;
        const double wall = double(clock.elapsed() - startMs) / 1000.0;
        std::printf("poll_scale: devices=%d views=%d first_sweeps_s=%.2f window_s=%.2f requests=%ld lost=%ld "
                    "cpu_user=%.4fs cpu_sys=%.4fs cpu_total=%.4fs cpu_per_req=%.1fus core_share=%.2f%% "
                    "rss_after_sweeps_kb=%ld rss_end_kb=%ld maxrss_kb=%ld wakeups=%ld\n",
                    count, int(views), double(startMs) / 1000.0, wall, requests, lost - startLost, user, sys, user + sys,
                    requests ? (user + sys) / double(requests) * 1e6 : 0.0, (user + sys) / wall * 100.0,
                    rssAfterSweep, residentKb(), end.ru_maxrss, end.ru_nvcsw - start.ru_nvcsw);
        std::fflush(stdout);
        app.exit(lost - startLost == 0 ? 0 : 1);
    });
    watch.start(100);
    return app.exec();
}
