#include "controls/menus/config/ConfigMenuReply.h"

#include "errors/LimitError.h"
#include "modules/VantrelVersionLimiter.h"

#include <cmath>
#include <utility>

namespace {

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
        4101, 4104, 4106, 4109, 4111, 16387, 16389, 4165, 4137, 4160,
        4130, 4131, 4164, 4197, 4200, 4204, 4192, 4198, 4148, 4149,
        4150, 4151, 4152, 4153, 4154, 4155, 4156, 4157, 4158, 4159,
        4162, 4163, 4244, 4245, 4246, 4247, 4248, 4249, 4199, 4187,
        4115, 4116, 4189, 4190, 4183, 4166, 4167, 4168, 4169, 4172,
        4173, 4174, 4175, 4176, 4177, 4178, 4179, 4181, 4182, 4186,
        20481, 20482, 20484, 20486, 20488, 20490, 4334, 4137, 4214, 4216,
        4218, either(4248), either(4250), either(4380), either(4379), 4207, 4326, either(4182), 4146,
        4252,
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
