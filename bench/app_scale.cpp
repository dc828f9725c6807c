// The whole application at scale: the application window (offscreen) with N
// saved devices on 127.0.0.1 ports BASE .. BASE+N-1, as a user's settings
// file would list them, served by poll_scale_server. It prints how long the
// window took to paint its device list after start, then, once every first
// sweep is done, the CPU and memory of the whole process over S seconds.
//
//   app_scale --port BASE --devices N --seconds S
//   bench/run_app_scale.sh build

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "controls/StatusPanel.h"
#include "controls/menus/DataMenu.h"
#include "controls/menus/StatusMenu.h"
#include "support/MemorySecretStore.h"
#include "utils/ObjectSerializer.h"

#include "ProcessUsage.h"
#include "ScaleRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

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
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0"));
    QCommandLineParser parser;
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

    rusage start{};
    qint64 windowStartMs = 0;
    long rssAfterSweep = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (windowStartMs == 0) {
            const QList<StatusPanelContainer *> devices = window.containers();
            if (devices.size() < count)
                return;
            for (StatusPanelContainer *c : devices)
                if (c->activeState() != StatusPanelContainer::A_STATE_DYNAMIC_POLL) {
                    if (clock.elapsed() > 90000) {
                        std::fprintf(stderr, "first sweeps not done after 90 s\n");
                        app.exit(1);
                    }
                    return;
                }
            getrusage(RUSAGE_SELF, &start);
            windowStartMs = clock.elapsed();
            rssAfterSweep = residentKb();
            watch.setSingleShot(true);
            watch.start(windowSeconds * 1000);
            return;
        }
        rusage end{};
        getrusage(RUSAGE_SELF, &end);
        const double cpu = seconds(end.ru_utime) - seconds(start.ru_utime) + seconds(end.ru_stime)
                           - seconds(start.ru_stime);
        const double wall = double(clock.elapsed() - windowStartMs) / 1000.0;
        // A wait in the event loop that ends in a wake-up is a voluntary switch.
        const double wakeups = double(end.ru_nvcsw - start.ru_nvcsw) / wall;
        std::printf("app_scale: devices=%d start_to_list_painted_ms=%lld window_s=%.2f cpu_total=%.4fs "
                    "core_share=%.2f%% wakeups_per_s=%.0f rss_after_sweeps_kb=%ld rss_end_kb=%ld maxrss_kb=%ld\n",
                    count, static_cast<long long>(paint.atMs - startMs), wall, cpu, cpu / wall * 100.0, wakeups,
                    rssAfterSweep, residentKb(), end.ru_maxrss);
        std::fflush(stdout);
        app.exit(0);
    });
    watch.start(100);
    return app.exec();
}
