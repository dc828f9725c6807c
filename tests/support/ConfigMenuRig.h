#pragma once

// The Config menu in the running application: the real root on the
// offscreen platform, wired to loopback test controllers on 127.0.0.1. A
// menu's refresh is ticked by the test; the poll loop runs on its own timer
// unless a test stops it to hold writes in the queue.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "QuennickMobile.h"
#include "SettingsStorage.h"
#include "controls/PollLoop.h"
#include "controls/StatusPanel.h"
#include "controls/StatusPanelContainer.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigPage.h"
#include "controls/monitor.h"
#include "support/DemoController.h"
#include "support/LoopbackController.h"
#include "support/MemorySecretStore.h"
#include "support/MessageBoxes.h"
#include "utils/ObjectSerializer.h"

namespace ConfigMenuRig {

constexpr int WAIT_MS = 10000;
constexpr quint32 DEVICE = 12345678; // the demo controller's id
constexpr quint32 SECOND_DEVICE = 87654321;
inline const QString MAKER_SITE = QStringLiteral("https://maker.test/");

// One register write as the controller received it.
struct Write
{
    uint reg;
    QList<quint16> words;
};

inline QList<Write> writesOf(const LoopbackController &controller, uint onlyRegister = 0)
{
    QList<Write> writes;
    for (const LoopbackController::Request &r : controller.requests()) {
        if (r.function() != 16 || (onlyRegister && r.firstRegister() != onlyRegister))
            continue;
        const QByteArray data = r.data();
        QList<quint16> words;
        for (qsizetype i = 0; i + 1 < data.size(); i += 2)
            words.append(quint16(quint8(data[i]) << 8 | quint8(data[i + 1])));
        writes.append({r.firstRegister(), words});
    }
    return writes;
}

// The writes as text, for a failure message.
inline QString describe(const QList<Write> &writes)
{
    QStringList parts;
    for (const Write &w : writes) {
        QStringList words;
        for (quint16 v : w.words)
            words.append(QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0')));
        parts.append(QStringLiteral("%1=[%2]").arg(w.reg).arg(words.join(u' ')));
    }
    return parts.join(QStringLiteral(", "));
}

inline void setRevisions(LoopbackController &c, quint32 app, quint32 net)
{
    c.setRegisters(16387, {quint16(app), quint16(app >> 16), quint16(net), quint16(net >> 16)});
}

// One test's world: storage, secrets, controllers and the application.
struct Rig
{
    QTemporaryDir storage;
    MemorySecretStore secrets;
    LoopbackController controller;
    std::unique_ptr<LoopbackController> second;
    std::unique_ptr<QuennickMobile> app;
    std::unique_ptr<QSignalSpy> ended;

    explicit Rig(quint32 appRevision = DemoController::APP_REVISION, quint32 netRevision = 1000)
    {
        controller.listen();
        DemoController::load(controller, controller.port(), QDateTime::currentDateTime());
        setRevisions(controller, appRevision, netRevision);
    }
    ~Rig()
    {
        MessageBoxes::closeBoxes();
        app.reset();
        ObjectSerializer::SetStorageDirectory({});
    }

    // A second controller on the list: another id and name.
    void addSecond()
    {
        second = std::make_unique<LoopbackController>();
        second->listen();
        DemoController::load(*second, second->port(), QDateTime::currentDateTime());
        second->setRegisters(4111, {quint16(SECOND_DEVICE & 0xFFFF), quint16(SECOND_DEVICE >> 16)});
        second->setRegisters(4210, {quint16('R' << 8 | 'B'), quint16('N' << 8 | 'A'), 0, 0}); // "BARN"
    }

    QString key(const LoopbackController &c) const { return QStringLiteral("127.0.0.1:%1").arg(c.port()); }
    QString settingsPath() const { return storage.filePath(SettingsStorage::FILE_NAME); }

    // The settings of an earlier run: the agreement accepted, the
    // controllers as static entries.
    QuennickSettings settings() const
    {
        QuennickSettings s = QuennickSettings::FirstStart(QStringLiteral("0.1.0"), 1);
        s.EULAAccepted = true;
        s.autoDetect = false;
        QList<StaticAddressEntry> table{{QStringLiteral("127.0.0.1"), QString::number(controller.port()), true}};
        if (second)
            table.append({QStringLiteral("127.0.0.1"), QString::number(second->port()), true});
        s.manualIpAddresses = table;
        return s;
    }

    void write(const QuennickSettings &s)
    {
        ObjectSerializer::SetStorageDirectory(storage.path());
        SettingsStorage writer(&secrets);
        QVERIFY(writer.Save(s));
    }

    QuennickMobile &launch()
    {
        MessageBoxes::closeBoxes();
        app.reset();
        QuennickMobile::Environment env;
        env.storageDirectory = storage.path();
        env.detectPort = 0;
        env.secrets = &secrets;
        env.screenWidth = 800;
        env.makerSite = QUrl(MAKER_SITE);
        env.timings.pollMs = 40;
        env.timings.reconnectMs = 300;
        env.timings.replyTimeoutMs = 2000;
        app = std::make_unique<QuennickMobile>(env);
        ended = std::make_unique<QSignalSpy>(app.get(), &QuennickMobile::ended);
        app->resize(800, 600);
        app->show();
        QCoreApplication::processEvents();
        return *app;
    }

    QuennickMobile &start(const std::function<void(QuennickSettings &)> &edit = {})
    {
        QuennickSettings s = settings();
        if (edit)
            edit(s);
        write(s);
        return launch();
    }

    StatusPanelContainer *container(const LoopbackController &c) const { return app->container(key(c)); }
    StatusPanel *panel(const LoopbackController &c) const { return QuennickMobile::panelOf(container(c)); }
    StatusPanel *panel() const { return panel(controller); }

    bool monitoring(const LoopbackController &c) const
    {
        return panel(c) && panel(c)->MiniState() == StatusPanelStates::STATE_MONITORING;
    }

    // The device's dashboard with a new Config menu; its refresh is left to
    // the test.
    ConfigMenuLocal *openConfig()
    {
        if (!QTest::qWaitFor([this] { return monitoring(controller); }, WAIT_MS))
            return nullptr;
        if (!app->singleView()) {
            if (!QTest::qWaitFor([this] { return panel()->ViewButton()->isVisible(); }, WAIT_MS))
                return nullptr;
            panel()->ViewButton()->click();
        }
        if (!QTest::qWaitFor([this] { return panel()->Monitor()->isVisible(); }, WAIT_MS))
            return nullptr;
        panel()->Monitor()->PressTopButton(2);
        auto *menu = qobject_cast<ConfigMenuLocal *>(panel()->Monitor()->CurrentMenu());
        if (menu)
            menu->DataTimer()->stop();
        return menu;
    }

    static void tick(MonitorMenuClass *menu) { QMetaObject::invokeMethod(menu->DataTimer(), "timeout"); }

    // Ticks the menu until `done` holds.
    static bool tickUntil(MonitorMenuClass *menu, const std::function<bool()> &done)
    {
        return QTest::qWaitFor(
            [&] {
                tick(menu);
                return done();
            },
            WAIT_MS);
    }

    // Another page of the menu, shown with its reply (and the grow pane's slide).
    bool showPage(ConfigMenuLocal *menu, int page)
    {
        panel()->Monitor()->PressPageButton(page);
        tick(menu);
        return QTest::qWaitFor([&] { return menu->Page(uint(page))->isVisible(); }, WAIT_MS);
    }

    QList<Write> writes(uint onlyRegister = 0) const { return writesOf(controller, onlyRegister); }

    // Waits for `n` more requests to reach the controller: time enough for
    // anything queued before to go out.
    bool pollsPass(int n) const
    {
        const qsizetype seen = controller.requests().size();
        return QTest::qWaitFor([&] { return controller.requests().size() >= seen + n; }, WAIT_MS);
    }

    bool writesDone() const
    {
        StatusPanelContainer *c = container(controller);
        return c && c->transactionsPending.isEmpty() && !c->pendingTransaction();
    }

    void exitApp()
    {
        app->openDialog(QuennickMobile::MENU_EXIT_APP);
        QVERIFY(QTest::qWaitFor([this] { return ended->size() == 1; }, WAIT_MS));
    }
};

// Takes an entry of a combo box as the user does: the list opened and the
// entry clicked.
inline bool choose(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    if (i < 0)
        return false;
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        return false;
    const QModelIndex entry = list->model()->index(i, combo->modelColumn(), list->rootIndex());
    list->scrollTo(entry);
    const QRect row = list->visualRect(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(qMin(row.center().x(), list->viewport()->width() / 2), row.center().y()));
    return QTest::qWaitFor([&] { return !list->isVisible(); }, WAIT_MS) && combo->currentText() == text;
}

// Types into a stepper and finishes the entry.
inline void type(QAbstractSpinBox *spin, const QString &text)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

} // namespace ConfigMenuRig
