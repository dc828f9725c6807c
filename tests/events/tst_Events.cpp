#include <QtTest>

#include "events/DataLoggerRead.h"
#include "events/DisconnectEvent.h"
#include "events/EULAEvent.h"
#include "events/ReconnectEvent.h"
#include "events/RemoveEvent.h"
#include "events/ReprocessMenuEvent.h"
#include "events/StatusPanelSizeEvent.h"
#include "events/TransactionEvent.h"
#include "events/VantrelColorChangeEvent.h"
#include "events/VantrelEnableEvent.h"
#include "events/VantrelNameChangeEvent.h"
#include "events/VantrelSwitchPanelEvent.h"

#include <functional>
#include <memory>

namespace {

// Notes every application event that reaches it; stops it when asked to.
class Receiver : public QObject
{
public:
    Receiver(const QString &name, QStringList *log, QObject *parent = nullptr)
        : QObject(parent), _log(log)
    {
        setObjectName(name);
    }
    bool stops = false;

protected:
    bool event(QEvent *e) override
    {
        if (VantrelEvent *v = VantrelEvent::from(e)) {
            *_log << objectName() + ":" + v->type();
            if (stops)
                v->accept();
            return true;
        }
        return QObject::event(e);
    }

private:
    QStringList *_log;
};

using Factory = std::function<VantrelEvent *()>;

} // namespace

Q_DECLARE_METATYPE(Factory)

class TestEvents : public QObject
{
    Q_OBJECT

private slots:
    void typesAndBubbling_data();
    void typesAndBubbling();
    void fixedTypesAndPayloads();
    void bubblesUpTheParentChainUntilAccepted();
    void listenersCatchWhatRisesThroughTheirSource();
    void aDeletionDuringDeliveryEndsIt();
    void relayCarriesTheSamePayload();
};

void TestEvents::typesAndBubbling_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("bubbles");

    QTest::newRow("colour") << Factory([] { return new VantrelColorChangeEvent; }) << "COLOR_CHANGED" << true;
    QTest::newRow("name changed") << Factory([] { return new VantrelNameChangeEvent; }) << "NAME_CHANGED" << true;
    QTest::newRow("name found") << Factory([] { return new VantrelNameChangeEvent(VantrelNameChangeEvent::NAME_FOUND); })
                                << "NAME_FOUND" << true;
    QTest::newRow("remove, any argument") << Factory([] { return new RemoveEvent("SOMETHING_ELSE"); })
                                          << "REMOVEEVENT" << true;
    QTest::newRow("maximize") << Factory([] { return new StatusPanelSizeEvent(StatusPanelSizeEvent::SIZE_MAXIMIZE); })
                              << "SIZE_MAXIMIZE" << false;
    QTest::newRow("minimize") << Factory([] { return new StatusPanelSizeEvent(StatusPanelSizeEvent::SIZE_MINIMIZE); })
                              << "SIZE_MINIMIZE" << false;
    QTest::newRow("reconnect") << Factory([] { return new ReconnectEvent; }) << "Reconnect" << true;
    QTest::newRow("disconnect") << Factory([] { return new DisconnectEvent(StaticAddressEntry{"10.0.0.7", "502", {}}); })
                                << "DisconnectEvent" << true;
    QTest::newRow("enable") << Factory([] { return new VantrelEnableEvent(VantrelEnableEvent::ENABLE); })
                            << "VANTRELENABLEEVENT_ENABLE" << false;
    QTest::newRow("disable, bubbling") << Factory([] { return new VantrelEnableEvent(VantrelEnableEvent::DISABLE, true); })
                                       << "VANTRELENABLEEVENT_DISABLE" << true;
    QTest::newRow("switch") << Factory([] { return new VantrelSwitchPanelEvent; }) << "SWITCH_PANELS" << false;
    QTest::newRow("accept") << Factory([] { return new EULAEvent(EULAEvent::EULA_ACCEPT); }) << "EULA_ACCEPT" << true;
    QTest::newRow("decline") << Factory([] { return new EULAEvent(EULAEvent::EULA_DECLINE); }) << "EULA_DECLINE" << true;
    QTest::newRow("transaction") << Factory([] { return new TransactionEvent; }) << "TRANSACTION_DATA_EVENT" << true;
    QTest::newRow("reprocess") << Factory([] { return new ReprocessMenuEvent; }) << "REPROCESS_MENU" << true;
    QTest::newRow("log read done") << Factory([] { return new DataLoggerRead; }) << "DATA_LOGGER_READ_DONE" << false;
    QTest::newRow("log read done, bubbling") << Factory([] { return new DataLoggerRead(DataLoggerRead::READ_DONE, true); })
                                             << "DATA_LOGGER_READ_DONE" << true;
}

void TestEvents::typesAndBubbling()
{
    QFETCH(Factory, make);
    QFETCH(QString, type);
    QFETCH(bool, bubbles);
    std::unique_ptr<VantrelEvent> e(make());
    QCOMPARE(e->type(), type);
    QCOMPARE(e->bubbles(), bubbles);
    QCOMPARE(e->QEvent::type(), VantrelEvent::EventType());

    // Delivery follows the flag.
    QStringList log;
    Receiver root("root", &log);
    Receiver *child = new Receiver("child", &log, &root);
    VantrelEvent::Dispatch(child, *e);
    QStringList expected{"child:" + type};
    if (bubbles)
        expected << "root:" + type;
    QCOMPARE(log, expected);
}

void TestEvents::fixedTypesAndPayloads()
{
    QCOMPARE(VantrelColorChangeEvent::COLOR_CHANGED, QString("COLOR_CHANGED"));
    QCOMPARE(RemoveEvent::REMOVE, QString("REMOVEEVENT"));
    QCOMPARE(DisconnectEvent::DISCONNECT, QString("DisconnectEvent"));
    QCOMPARE(TransactionEvent::DATA_EVENT, QString("TRANSACTION_DATA_EVENT"));

    // The port stays the text it was typed as.
    const DisconnectEvent d(StaticAddressEntry{"host.example", "0502", true});
    QCOMPARE(d.ipAddr(), QString("host.example"));
    QCOMPARE(d.port(), QString("0502"));

    const VantrelColorChangeEvent c(VantrelColorChangeEvent::COLOR_CHANGED, 0xFF8800);
    QCOMPARE(c.color, 0xFF8800u);
    QVERIFY(!TransactionEvent().transaction);

    const DataLoggerRead late;
    QCOMPARE(DataLoggerRead::READ_DONE, QString("DATA_LOGGER_READ_DONE"));
    QVERIFY(!late.transaction);
    QVERIFY(late.ReadData().isEmpty());
}

void TestEvents::bubblesUpTheParentChainUntilAccepted()
{
    QStringList log;
    Receiver root("root", &log);
    Receiver *panel = new Receiver("panel", &log, &root);
    Receiver *monitor = new Receiver("monitor", &log, panel);
    Receiver *menu = new Receiver("menu", &log, monitor);

    RemoveEvent e;
    QVERIFY(!VantrelEvent::Dispatch(menu, e));
    QCOMPARE(log, (QStringList{"menu:REMOVEEVENT", "monitor:REMOVEEVENT", "panel:REMOVEEVENT", "root:REMOVEEVENT"}));
    QCOMPARE(e.target(), menu);

    log.clear();
    panel->stops = true;
    QVERIFY(VantrelEvent::Dispatch(menu, e));
    QCOMPARE(log, (QStringList{"menu:REMOVEEVENT", "monitor:REMOVEEVENT", "panel:REMOVEEVENT"}));
}

void TestEvents::listenersCatchWhatRisesThroughTheirSource()
{
    QStringList log;
    Receiver root("root", &log);
    Receiver *panel = new Receiver("panel", &log, &root);
    Receiver *menu = new Receiver("menu", &log, panel);
    QObject container;

    QString name;
    QObject *from = nullptr;
    QObject *listener = VantrelEvent::Listen<VantrelNameChangeEvent>(
        panel, VantrelNameChangeEvent::NAME_CHANGED, &container, [&](VantrelNameChangeEvent &e) {
            name = e.newName;
            from = e.target();
            e.accept(); // relayed: it rises no further
        });

    VantrelNameChangeEvent e(VantrelNameChangeEvent::NAME_CHANGED, "Barn");
    QVERIFY(VantrelEvent::Dispatch(menu, e));
    QCOMPARE(name, QString("Barn"));
    QCOMPARE(from, menu);
    // The listener stopped it before the panel's own handler and the root.
    QCOMPARE(log, QStringList{"menu:NAME_CHANGED"});

    // Another type passes the listener by.
    log.clear();
    RemoveEvent other;
    VantrelEvent::Dispatch(menu, other);
    QCOMPARE(log.size(), 3);

    // Deleting the listener ends the listening.
    delete listener;
    log.clear();
    name.clear();
    VantrelEvent::Dispatch(menu, e);
    QVERIFY(name.isEmpty());
    QCOMPARE(log.size(), 3);
}

void TestEvents::aDeletionDuringDeliveryEndsIt()
{
    QStringList log;
    auto *root = new Receiver("root", &log);
    Receiver *panel = new Receiver("panel", &log, root);
    Receiver *menu = new Receiver("menu", &log, panel);
    QObject owner;
    // The root removes the whole device while the event is at the panel.
    VantrelEvent::Listen(panel, RemoveEvent::REMOVE, &owner, [&](VantrelEvent &) { delete root; });

    RemoveEvent e;
    QVERIFY(!VantrelEvent::Dispatch(menu, e));
    QCOMPARE(log, QStringList{"menu:REMOVEEVENT"});
    QCOMPARE(e.target(), nullptr);
}

void TestEvents::relayCarriesTheSamePayload()
{
    QObject rootObject;
    QObject &container = *new QObject(&rootObject);

    std::vector<std::unique_ptr<VantrelEvent>> copies;
    VantrelEvent::Listen(&rootObject, VantrelColorChangeEvent::COLOR_CHANGED, &rootObject, [&](VantrelEvent &e) {
        copies.emplace_back(e.clone());
    });
    VantrelEvent::Listen(&rootObject, TransactionEvent::DATA_EVENT, &rootObject, [&](VantrelEvent &e) {
        copies.emplace_back(e.clone());
    });
    VantrelEvent::Listen(&rootObject, VantrelSwitchPanelEvent::SWITCH_PANELS, &rootObject, [&](VantrelEvent &e) {
        copies.emplace_back(e.clone());
    });
    VantrelEvent::Listen(&rootObject, DataLoggerRead::READ_DONE, &rootObject, [&](VantrelEvent &e) {
        copies.emplace_back(e.clone());
    });

    const TransactionPtr t = Transaction::Make(Transaction::READ_REQUEST);
    VantrelColorChangeEvent colour(VantrelColorChangeEvent::COLOR_CHANGED, 0x0000FF);
    TransactionEvent transaction(t);
    VantrelSwitchPanelEvent toPanel(VantrelSwitchPanelEvent::SWITCH_PANELS, true);
    toPanel.toPanel = "Barn";
    VantrelEvent::Relay(&container, colour);
    VantrelEvent::Relay(&container, transaction);
    VantrelEvent::Relay(&container, toPanel);
    const TransactionPtr logRead = Transaction::Make(Transaction::LOG_READ_REQUEST);
    DataLoggerRead late(DataLoggerRead::READ_DONE, true);
    late.transaction = logRead;
    VantrelEvent::Relay(&container, late);

    QCOMPARE(copies.size(), size_t(4));
    auto *c = dynamic_cast<VantrelColorChangeEvent *>(copies[0].get());
    QVERIFY(c);
    QCOMPARE(c->color, 0x0000FFu);
    QCOMPARE(c->target(), &container); // the root knows the device by it
    auto *tx = dynamic_cast<TransactionEvent *>(copies[1].get());
    QVERIFY(tx);
    QCOMPARE(tx->transaction, t); // the same record, not a copy of it
    auto *s = dynamic_cast<VantrelSwitchPanelEvent *>(copies[2].get());
    QVERIFY(s);
    QCOMPARE(s->toPanel, QString("Barn"));
    QVERIFY(s->bubbles());
    auto *done = dynamic_cast<DataLoggerRead *>(copies[3].get());
    QVERIFY(done);
    QCOMPARE(done->transaction, logRead);
    QCOMPARE(done->target(), &container);
}

QTEST_GUILESS_MAIN(TestEvents)
#include "tst_Events.moc"
