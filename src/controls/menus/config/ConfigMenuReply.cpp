#include "controls/menus/config/ConfigMenuReply.h"

#include "controls/RegisterNumbers.h"
#include "errors/LimitError.h"
#include "modules/VantrelVersionLimiter.h"

#include <cmath>
#include <utility>

namespace {

namespace R = RegisterNumbers;

constexpr uint VERSION_FIRST = 16385;
constexpr uint VERSION_LAST = 16390;

// [first, end) ranges the plan for a revision reads, found by walking it;
// the version block is read before every plan.
ConfigPollPlans::Ranges planRanges(quint32 appRevision)
{
    ConfigPollPlans::Ranges ranges{{VERSION_FIRST, VERSION_LAST + 1}};
    const std::unique_ptr<VantrelVersionLimiter> plan = VantrelVersionLimiterFactory::Factory(appRevision);
    try {
        for (;;) {
            const RegisterBlock block = plan->GetNextRegisterBlock();
            ranges.append({block.startAddress, block.startAddress + block.registerCount});
            plan->IncrementBlockCounter();
        }
    } catch (const LimitError &) {
    }
    return ranges;
}

} // namespace

const QList<uint> ConfigMenuReply::SETTINGS_LIST{4130, 4131, 16387, 16389, 4101};

QList<uint> ConfigMenuReply::PagesList(quint32 firmwareRevision)
{
    const bool extra = firmwareRevision >= EXTRA_REGISTERS_REVISION;
    const auto either = [extra](uint reg) { return extra ? reg : PLACEHOLDER; };
    return {
        // 0-9
        4101, 4104, 4106, 4109, 4111, 16387, 16389, R::AUX_FUNCTIONS, R::MODBUS_TCP_PORT, R::FORCE_FLAGS,
        // 10-19
        4130, 4131, R::MPPT_MODE, R::SWEEP_INTERVAL, R::SWEEP_DEPTH, R::MPP_PERCENT_VOC, R::MPP_VOLTS,
        R::MINIMUM_SWEEP_VOLTS, R::OUTPUT_CURRENT_LIMIT, R::ABSORB_VOLTS,
        // 20-29
        R::FLOAT_VOLTS, R::EQUALIZE_VOLTS, 4152, 4153, R::MAXIMUM_ABSORB_TIME, R::TEMP_COMP_MAXIMUM_VOLTS,
        R::TEMP_COMP_MINIMUM_VOLTS, R::TEMP_COMP_VALUE, 4158, R::EQUALIZE_RETRY_DAYS,
        // 30-39
        R::EQUALIZE_TIME, R::EQUALIZE_INTERVAL_DAYS, 4244, R::BATTERY_NOMINAL_VOLTS, R::ENDING_AMPS, 4247,
        R::BATTERY_CAPACITY, R::REBULK_VOLTS, R::INPUT_CURRENT_LIMIT, R::ENABLE_FLAGS_1,
        // 40-49
        4115, 4116, R::BATTERY_VOLTS_OFFSET, R::INPUT_VOLTS_OFFSET, R::ARC_FAULT, R::AUX1_VOLTS_LO_ABS,
        R::AUX1_DELAY_TIME, R::AUX1_HOLD_TIME, R::AUX2_PWM_WIDTH, R::AUX1_VOLTS_HI_ABS,
        // 50-59
        R::AUX2_VOLTS_HI_ABS, R::AUX1_VOLTS_LO_REL, R::AUX1_VOLTS_HI_REL, R::AUX2_VOLTS_LO_REL,
        R::AUX2_VOLTS_HI_REL, R::AUX1_VOLTS_LO_PV, R::AUX1_VOLTS_HI_PV, R::AUX2_VOLTS_HI_PV, R::ENABLE_FLAGS_3,
        R::ENABLE_FLAGS_2,
        // 60-69
        R::NETWORK_SETTINGS, R::IP_ADDRESS, R::GATEWAY_ADDRESS, R::SUBNET_MASK, R::PRIMARY_DNS,
        R::SECONDARY_DNS, R::FOLLOW_ME, R::MODBUS_TCP_PORT, 4214, 4216,
        // 70-78
        4218, either(R::BATTERY_CAPACITY), either(R::BATTERY_EFFICIENCY), either(R::AH_COMPENSATION),
        either(R::TEMP_COMP_WINDOW), R::LED_MODE, R::MODBUS_ADDRESS, either(R::ENABLE_FLAGS_3),
        R::USB_COMM_MODE,
    };
}

const ConfigPollPlans::Ranges &ConfigPollPlans::For(quint32 appRevision)
{
    auto it = _known.find(appRevision);
    if (it == _known.end())
        it = _known.insert(appRevision, planRanges(appRevision));
    return *it;
}

bool ConfigPollPlans::Covers(const Ranges &ranges, uint reg)
{
    for (const auto &[first, end] : ranges)
        if (reg >= first && reg < end)
            return true;
    return false;
}

std::optional<ConfigMenuReply> ConfigMenuReply::Make(const QList<uint> &registers, const QVariantList &values,
                                                     ConfigPollPlans &plans)
{
    if (registers.isEmpty() || registers.size() != values.size())
        return std::nullopt;
    ConfigMenuReply reply;
    reply._registers = registers;
    reply._values = values;
    for (int i = 0; i < registers.size(); ++i)
        if (!reply._index.contains(registers[i]))
            reply._index.insert(registers[i], i);
    reply._plan = plans.For(reply.AppRevision());
    return reply;
}

quint32 ConfigMenuReply::Unsigned(int index) const
{
    const QVariant v = _values.value(index);
    bool ok = false;
    if (v.metaType() == QMetaType::fromType<double>()) {
        const double d = v.toDouble();
        return std::isfinite(d) ? quint32(qlonglong(d)) : 0u; // a fraction is cut off
    }
    const qlonglong n = v.toLongLong(&ok);
    return ok ? quint32(n) : 0u;
}

QVariant ConfigMenuReply::Value(uint reg) const
{
    const auto it = _index.constFind(reg);
    return it == _index.constEnd() ? QVariant() : _values.value(*it);
}

quint32 ConfigMenuReply::UnsignedValue(uint reg) const
{
    const auto it = _index.constFind(reg);
    return it == _index.constEnd() ? 0u : Unsigned(*it);
}

bool ConfigMenuReply::Read(uint reg) const
{
    return Lists(reg) && ConfigPollPlans::Covers(_plan, reg);
}

QList<uint> ConfigMenuReply::Unread(const QList<uint> &registers) const
{
    QList<uint> unread;
    for (uint reg : registers)
        if (!Read(reg))
            unread.append(reg);
    return unread;
}
