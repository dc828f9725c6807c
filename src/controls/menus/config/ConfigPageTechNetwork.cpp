// The Tech page's network, MODBUS Port and Modbus Address groups, and what
// the page tells once the controller drops its connection to take them.

#include "controls/menus/config/ConfigPageTech.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/RegisterNumbers.h"
#include "controls/StatusPanel.h"
#include "controls/StatusPanelContainer.h"
#include "controls/StatusPanelStates.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigMenuReply.h"
#include "controls/menus/config/ConfigNetworkEntry.h"
#include "modules/VantrelRegisterConversions.h"

namespace {

namespace R = RegisterNumbers;

using C = VantrelRegisterConversions;
using Store = ConfigMenuLocal::Store;

constexpr uint NETWORK_WORD = R::NETWORK_SETTINGS;
constexpr uint IP_ADDRESS = R::IP_ADDRESS;
constexpr uint GATEWAY = R::GATEWAY_ADDRESS;
constexpr uint SUBNET = R::SUBNET_MASK;
constexpr uint PRIMARY_DNS = R::PRIMARY_DNS;
constexpr uint DNS_OVERRIDE = R::SECONDARY_DNS;
constexpr uint MODBUS_PORT_REG = R::MODBUS_TCP_PORT;
constexpr uint MODBUS_ADDRESS_REG = R::MODBUS_ADDRESS;
constexpr int FIELD_LENGTH = 15;

QLineEdit *textField(QWidget *parent, const QString &allowed)
{
    auto *field = new QLineEdit(ConfigPageTech::SYNCHRONIZING, parent);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), field));
    field->setMaxLength(FIELD_LENGTH);
    return field;
}

QComboBox *choice(QWidget *parent, const QList<ConfigMenuLocal::Option> &options)
{
    auto *combo = new QComboBox(parent);
    for (const ConfigMenuLocal::Option &o : options)
        combo->addItem(o.label, o.value);
    return combo;
}

void select(QComboBox *combo, const QList<ConfigMenuLocal::Option> &options, int value)
{
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(qMax(0, ConfigMenuLocal::IndexOf(options, value)));
}

QString dotted(const ConfigNetworkEntry::Octets &o)
{
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

// Host and port of a container's key ("address:port").
QString hostOf(const QString &key)
{
    const qsizetype colon = key.lastIndexOf(u':');
    return colon < 0 ? key : key.left(colon);
}

QString portOf(const QString &key)
{
    const qsizetype colon = key.lastIndexOf(u':');
    return colon < 0 ? QString() : key.mid(colon + 1);
}

QString joined(const QString &first, const QString &second)
{
    return second.isEmpty() ? first : first + u' ' + second;
}

QString staticTable()
{
    return ConfigPageTech::tr("Static IP Addresses in Application > Configuration");
}

} // namespace

QLabel *ConfigPageTech::addNotice(ConfigMenuGroup *group)
{
    auto *notice = new QLabel(group->Body());
    notice->setWordWrap(true);
    notice->hide();
    group->BodyLayout()->addWidget(notice);
    return notice;
}

QList<QLineEdit *> ConfigPageTech::addressFields() const
{
    return {_vantrelIP, _vantrelSubnet, _vantrelGateway, _vantrelDNS1, _vantrelDNS2};
}

// Network.

void ConfigPageTech::addNetworkGroup()
{
    ConfigMenuGroup *g = addSettingsGroup(NETWORK, tr("Write network settings to the Vantrel"));
    _networkGroup = g;
    g->Needs({NETWORK_WORD, IP_ADDRESS, GATEWAY, SUBNET, PRIMARY_DNS, DNS_OVERRIDE});
    QWidget *body = g->Body();
    const QString allowed = QStringLiteral("[0-9.]*");
    _vantrelIP = textField(body, allowed);
    _vantrelSubnet = textField(body, allowed);
    _vantrelGateway = textField(body, allowed);
    _vantrelDNS1 = textField(body, allowed);
    _vantrelDNS2 = textField(body, allowed);
    _vantrelWebAccess = choice(body, ConfigMenuLocal::_vantrelWebAccessData);
    _vantrelAddressType = choice(body, ConfigMenuLocal::_vantrelAddressTypeData);
    QFormLayout *rows = rowsOf(g);
    rows->addRow(tr("IP Address"), _vantrelIP);
    rows->addRow(tr("Subnet"), _vantrelSubnet);
    rows->addRow(tr("Gateway"), _vantrelGateway);
    rows->addRow(tr("Primary DNS"), _vantrelDNS1);
    rows->addRow(tr("DNS Override"), _vantrelDNS2);
    rows->addRow(tr("Web Access"), _vantrelWebAccess);
    rows->addRow(tr("Address Type"), _vantrelAddressType);
    _networkNotice = addNotice(g);
    for (QLineEdit *field : addressFields())
        connect(field, &QLineEdit::textEdited, this, [this, field] { handleVantrelIpChange(field); });
    connect(_vantrelAddressType, &QComboBox::currentIndexChanged, this, &ConfigPageTech::handleAddressTypeChange);

    g->OnLoad([this](const ConfigMenuReply &r) {
        _vantrelIP->setText(r.Value(IP_ADDRESS).toString());
        _vantrelSubnet->setText(r.Value(SUBNET).toString());
        _vantrelGateway->setText(r.Value(GATEWAY).toString());
        _vantrelDNS1->setText(r.Value(PRIMARY_DNS).toString());
        _vantrelDNS2->setText(r.Value(DNS_OVERRIDE).toString());
        const quint16 word = r.Word(NETWORK_WORD);
        select(_vantrelAddressType, ConfigMenuLocal::_vantrelAddressTypeData, int(word & DHCP_BIT));
        select(_vantrelWebAccess, ConfigMenuLocal::_vantrelWebAccessData, int(word & WEB_ACCESS_BIT));
        handleAddressTypeChange();
        _loadedIp = _vantrelIP->text();
        _loadedAddressType = word & DHCP_BIT;
        return QString();
    });
    g->OnCommit([this] { handleBtnChangePort(); });
}

void ConfigPageTech::networkReply(const ConfigMenuReply &reply)
{
    if (reply.Read(NETWORK_WORD))
        _networkWord = reply.Word(NETWORK_WORD);
}

void ConfigPageTech::handleVantrelIpChange(QLineEdit *field)
{
    const QString typed = field->text();
    const QString kept = ConfigNetworkEntry::FilterAddress(typed);
    if (kept == typed)
        return;
    const int cursor = field->cursorPosition() - int(typed.size() - kept.size());
    field->setText(kept);
    field->setCursorPosition(qBound(0, cursor, int(kept.size())));
}

void ConfigPageTech::handleAddressTypeChange()
{
    const bool dhcp = _vantrelAddressType->currentData().toUInt() & DHCP_BIT;
    for (QLineEdit *field : addressFields())
        field->setEnabled(!dhcp);
}

void ConfigPageTech::handleBtnChangePort()
{
    const QStringList labels{tr("IP Address"), tr("Subnet"), tr("Gateway"), tr("Primary DNS"), tr("DNS Override")};
    // Every address is checked, in the order shown, before anything goes out.
    const QList<QLineEdit *> fields = addressFields();
    QList<QString> shown;
    for (int i = 0; i < fields.size(); ++i) {
        QString why;
        const std::optional<ConfigNetworkEntry::Octets> octets = ConfigNetworkEntry::ParseAddress(fields[i]->text(), &why);
        if (!octets) {
            const QString text = fields[i]->text().trimmed();
            const QString named = text.isEmpty() ? labels[i] : tr("%1 \"%2\"").arg(labels[i], text);
            Tell(tr("The %1 %2.").arg(named, why), ADDRESS_RULE);
            return;
        }
        shown.append(dotted(*octets));
    }
    // In register order: IP address, gateway, subnet, primary DNS, DNS override.
    const QStringList addresses{shown[0], shown[2], shown[1], shown[3], shown[4]};
    const quint32 type = _vantrelAddressType->currentData().toUInt() & DHCP_BIT;
    const quint32 web = _vantrelWebAccess->currentData().toUInt() & WEB_ACCESS_BIT;
    // The controller's other bits of the word go back as it reported them.
    const quint32 kept = _networkWord & ~(DHCP_BIT | WEB_ACCESS_BIT);
    const QList<TransactionPtr> sent = _networkGroup->Commit(
        {C::NetworkToReg20481(kept | type, web, addresses[0], addresses[1], addresses[2], addresses[3], addresses[4])},
        Store::After);
    if (sent.isEmpty())
        return;

    QString where;
    const QString key = deviceKey();
    if (type & DHCP_BIT) {
        if (!(_loadedAddressType & DHCP_BIT))
            where = tr("From now on it takes its address from the network's DHCP server: with auto-detection on, "
                       "the application finds it by its announcements; otherwise add its new address under %1.")
                        .arg(staticTable());
    } else if (addresses[0] != _loadedIp) {
        where = tr("Its new address is %1: if it is not found there, add %1 with port %2 under %3.")
                    .arg(addresses[0], portOf(key).isEmpty() ? QString::number(_loadedPort) : portOf(key),
                         staticTable());
    }
    _loadedIp = addresses[0];
    _loadedAddressType = type;
    Tell(DISCONNECT_WARNING, where);
    watchConnection(_networkNotice, where, sent);
}

// MODBUS Port.

void ConfigPageTech::addModbusPortGroup()
{
    ConfigMenuGroup *g = addSettingsGroup(MODBUS_PORT, tr("Write port settings to the Vantrel"));
    _portGroup = g;
    g->Needs({MODBUS_PORT_REG});
    _modbusPort = textField(g->Body(), QStringLiteral("[0-9]*"));
    // The heading is its label.
    g->BodyLayout()->addWidget(_modbusPort, 0, Qt::AlignLeft);
    _portNotice = addNotice(g);
    g->OnLoad([this](const ConfigMenuReply &r) {
        _loadedPort = r.Word(MODBUS_PORT_REG);
        _modbusPort->setText(QString::number(_loadedPort));
        return QString();
    });
    g->OnCommit([this] { handleBtnChangeModbusPort(); });
}

void ConfigPageTech::handleBtnChangeModbusPort()
{
    QString why;
    const std::optional<quint16> port = ConfigNetworkEntry::ParsePort(_modbusPort->text(), &why);
    if (!port) {
        Tell(why, ConfigMenuGroup::NOTHING_WRITTEN);
        return;
    }
    const QList<TransactionPtr> sent = _portGroup->Commit({C::ModbusPortToRegister4137(*port)}, Store::After);
    if (sent.isEmpty())
        return;
    _modbusPort->setText(QString::number(*port));
    QString where;
    if (*port != _loadedPort) {
        const QString key = deviceKey();
        where = tr("It answers Modbus on port %1 from now on: if it is not found, add %2 with port %1 under %3.")
                    .arg(QString::number(*port), hostOf(key), staticTable());
    }
    _loadedPort = *port;
    Tell(DISCONNECT_WARNING, where);
    watchConnection(_portNotice, where, sent);
}

// Modbus Address.

void ConfigPageTech::addModbusAddressGroup()
{
    ConfigMenuGroup *g = addSettingsGroup(MODBUS_ADDRESS, tr("Write Modbus Address to Vantrel"));
    // Unread below revision 1339: never written there.
    g->Needs({MODBUS_ADDRESS_REG});
    _mbAddr = WholeStepper(g->Body(), 1, 255, tr("Modbus Address"));
    g->BodyLayout()->addWidget(_mbAddr, 0, Qt::AlignLeft);
    g->OnLoad([this](const ConfigMenuReply &r) {
        ConfigMenuGroup::Load(_mbAddr, int(r.Word(MODBUS_ADDRESS_REG)));
        return QString();
    });
    g->OnCommit([this] { handleBtnMbAddrCommit(); });
}

void ConfigPageTech::handleBtnMbAddrCommit()
{
    Group(MODBUS_ADDRESS)->Commit({C::mbAddrToReg4326(ConfigMenuGroup::Stepper(_mbAddr))}, Store::After);
}

// The connection after a network or port commit. The controller drops it to
// take the settings; the root then leaves the dashboard (and the menu goes
// with the next one), so the page tells at the drop, in a message box. The
// device's status panel shows the drop as the container reports it.

QString ConfigPageTech::deviceKey() const
{
    const StatusPanel *panel = menu()->statusPanel();
    return panel ? panel->ipAddress() : QString();
}

void ConfigPageTech::watchConnection(QLabel *notice, const QString &where, const QList<TransactionPtr> &sent)
{
    StatusPanel *panel = menu()->statusPanel();
    _watch = std::make_unique<ConnectionWatch>();
    _watch->notice = notice;
    _watch->where = where;
    _watch->key = deviceKey();
    _watch->write = sent.first();
    if (panel && _watched != panel) {
        if (_watched)
            disconnect(_watched, nullptr, this, nullptr);
        _watched = panel;
        connect(panel, &StatusPanel::stateChanged, this, [this](const QString &state, const QString &text) {
            using Row = StatusPanelContainer;
            if (state == StatusPanelStates::STATE_CONNECTING && text == Row::RETRYING)
                connectionDropped(tr("The controller closed its connection to take the new settings. The "
                                     "application connects to it again at %1."));
            else if (state == StatusPanelStates::STATE_BUSY && text == Row::BUSY)
                connectionDropped(tr("The controller closed its connection to take the new settings. The "
                                     "application tries %1 again shortly."));
            else if (state == StatusPanelStates::STATE_BUSY && text == Row::DEVICE_NOT_AVAILABLE)
                connectionDropped(tr("The controller no longer answers at %1 since it took the new settings. The "
                                     "application keeps trying."));
        });
    }
    notice->setText(joined(tr("Sent. The controller drops its connection to take the new settings."), where));
    notice->show();
}

void ConfigPageTech::connectionDropped(const QString &pattern)
{
    if (!_watch)
        return;
    const std::unique_ptr<ConnectionWatch> watch = std::move(_watch);
    const QString text = pattern.arg(watch->key);
    if (watch->notice) {
        watch->notice->setText(joined(text, watch->where));
        watch->notice->show();
    }
    Tell(text, watch->where);
}

void ConfigPageTech::TransactionComplete(const TransactionPtr &transaction)
{
    if (!_watch || !transaction || transaction != _watch->write.lock() || !transaction->isError())
        return;
    // A write lost with the connection is followed by the drop in the same
    // turn of the event loop; one the controller refused, or that went
    // unanswered, by nothing.
    QMetaObject::invokeMethod(
        this,
        [this, write = std::weak_ptr<Transaction>(transaction)] {
            if (!_watch || write.lock() != _watch->write.lock())
                return;
            if (_watch->notice)
                _watch->notice->setText(tr("The controller did not take the settings."));
            _watch.reset();
        },
        Qt::QueuedConnection);
}
