// The whole application at scale: the application window (offscreen) with N
// saved devices on 127.0.0.1 ports BASE .. BASE+N-1, as a user's settings
// file would list them, served by poll_scale_server. It prints how long the
// window took to paint its device list after start, then, two seconds after
// every first sweep is done, the CPU, wake-ups and memory of the whole
// process over S seconds with the list shown.
//
// With --dashboards it then opens every device's dashboard once, as a click
// on its row's View button does, and closes it again with its Minimize
// button; it notes how long each took from the click until its gauges were
// painted, and two seconds later measures the same figures once more over S
// seconds.
//
//   app_scale --port BASE --devices N --seconds S [--dashboards]
//   bench/run_app_scale.sh build

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "controls/StatusPanel.h"
#include "controls/vuMeterExtended.h"
#include "controls/menus/DataMenu.h"
#include "controls/menus/StatusMenu.h"
#include "support/MemorySecretStore.h"
#include "utils/ObjectSerializer.h"

#include "ProcessUsage.h"
#include "ScaleRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace {

// Notes the first paint of the window after the device list is complete.
class FirstPaint : public QObject
{
public:
    FirstPaint(QuennickMobile &app, int devices) : _app(app), _devices(devices) {}
    qint64 atMs = -1;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (atMs < 0 && event->type() == QEvent::Paint && _app.containers().size() == _devices)
            atMs = clock.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    QuennickMobile &_app;
    int _devices;
};

// Notes a paint of a gauge of one panel's dashboard.
class GaugePaint : public QObject
{
public:
    explicit GaugePaint(const StatusPanel *panel) : _panel(panel) {}
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted && event->type() == QEvent::Paint && qobject_cast<vuMeterExtended *>(watched)
            && _panel->isAncestorOf(static_cast<QWidget *>(watched)))
            painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    const StatusPanel *_panel;
};

// Waited before each measured window: what a change of view sets off is
// over by then.
constexpr int SETTLE_MS = 2000;

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds(const rusage &u)
{
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// The process's figures over `windowSeconds` of wall time, the event loop
// running.
void measure(const char *what, int devices, int windowSeconds, const QString &extra)
{
    rusage start{};
    getrusage(RUSAGE_SELF, &start);
    const long rssBefore = residentKb();
    QElapsedTimer wall;
    wall.start();
    runFor(windowSeconds * 1000);
    rusage end{};
    getrusage(RUSAGE_SELF, &end);
    const double elapsed = double(wall.elapsed()) / 1000.0;
    const double cpu = cpuSeconds(end) - cpuSeconds(start);
    // A wait in the event loop that ends in a wake-up is a voluntary switch.
    const double wakeups = double(end.ru_nvcsw - start.ru_nvcsw) / elapsed;
    std::printf("app_scale: case=%s devices=%d window_s=%.2f cpu_total=%.4fs core_share=%.2f%% wakeups_per_s=%.0f "
                "rss_start_kb=%ld rss_end_kb=%ld maxrss_kb=%ld%s\n",
                what, devices, elapsed, cpu, cpu / elapsed * 100.0, wakeups, rssBefore, residentKb(),
                end.ru_maxrss, qPrintable(extra));
    std::fflush(stdout);
}

// Opens the dashboard of every device from its row and closes it again;
// the milliseconds from each click until the dashboard's gauges were
// painted, or nothing when one did not open.
std::optional<QList<double>> openEveryDashboard(QuennickMobile &window)
{
    QList<double> openMs;
    for (StatusPanelContainer *c : window.containers()) {
        StatusPanel *panel = QuennickMobile::panelOf(c);
        GaugePaint paint(panel);
        qApp->installEventFilter(&paint);
        QElapsedTimer clock;
        clock.start();
        panel->ViewButton()->click();
        while (!paint.painted && clock.elapsed() < 10000)
            QCoreApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        qApp->removeEventFilter(&paint);
        if (!paint.painted || !panel->MinimizeButton()) {
            std::fprintf(stderr, "the dashboard of %s did not open\n", qPrintable(c->key()));
            return std::nullopt;
        }
        openMs.append(ms);
        panel->MinimizeButton()->click();
        // The list painted again before the next one.
        runFor(20);
    }
    return openMs;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));
    QCommandLineParser parser;
    const QCommandLineOption dashboardsOption(
        QStringLiteral("dashboards"), QStringLiteral("Then open and close every dashboard and measure again."));
    parser.addOption(dashboardsOption);
    const std::optional<ScaleRun::Arguments> arguments = ScaleRun::Parse(parser, app);
    if (!arguments)
        return 2;
    const int base = arguments->base;
    const int count = arguments->count;
    const int windowSeconds = arguments->windowSeconds;

    // The settings a user with N saved devices has.
    QTemporaryDir storage;
    MemorySecretStore secrets;
    {
        ObjectSerializer::SetStorageDirectory(storage.path());
        QuennickSettings settings = QuennickSettings::FirstStart(QStringLiteral("0.0.0"), 1);
        settings.EULAAccepted = true;
        settings.autoDetect = false;
        for (int i = 0; i < count; ++i) {
            VantrelConfiguration entry;
            entry.descriptor = std::make_shared<TvdModbusDescriptorIp>(
                1000 + i, QStringLiteral("127.0.0.1"), QStringLiteral("Device %1").arg(i + 1), QString(),
                QString::number(base + i));
            settings.system.insert(quint32(1000 + i), entry);
        }
        SettingsStorage writer(&secrets);
        if (!writer.Save(settings)) {
            std::fprintf(stderr, "cannot write the settings\n");
            return 1;
        }
    }
    StatusMenu::Register();
    DataMenu::Register();

    QuennickMobile::Environment environment;
    environment.storageDirectory = storage.path();
    environment.secrets = &secrets;
    environment.detectPort = 0;
    const qint64 startMs = clock.elapsed();
    QuennickMobile window(environment);
    FirstPaint paint(window, count);
    paint.clock = clock;
    window.installEventFilter(&paint);
    window.centralWidget()->installEventFilter(&paint);
    window.show();

    // Every first sweep done.
    const auto swept = [&] {
        const QList<StatusPanelContainer *> devices = window.containers();
        return devices.size() == count && std::all_of(devices.cbegin(), devices.cend(), [](StatusPanelContainer *c) {
                   return c->activeState() == StatusPanelContainer::A_STATE_DYNAMIC_POLL;
               });
    };
    while (!swept()) {
        if (clock.elapsed() > 90000) {
            std::fprintf(stderr, "first sweeps not done after 90 s\n");
            return 1;
        }
        runFor(100);
    }
    // The rows have shown their first readings, and each case is measured
    // after the same settling time.
    runFor(SETTLE_MS);
    measure("list", count, windowSeconds,
            QStringLiteral(" start_to_list_painted_ms=%1").arg(paint.atMs - startMs));

    if (parser.isSet(dashboardsOption)) {
        const std::optional<QList<double>> openMs = openEveryDashboard(window);
        if (!openMs)
            return 1;
        // What the closed dashboards let go of is gone once their menus
        // have seen their last tick.
        runFor(SETTLE_MS);
        measure("dashboards_closed", count, windowSeconds,
                QStringLiteral(" open_ms_median=%1 open_ms_max=%2")
                    .arg(median(*openMs), 0, 'f', 1)
                    .arg(*std::max_element(openMs->cbegin(), openMs->cend()), 0, 'f', 1));
    }
    return 0;
}
