#include "controls/menus/config/ConfigMenuSharedWords.h"

#include "controls/RegisterNumbers.h"
#include "modules/WritePayload.h"

namespace {

namespace R = RegisterNumbers;

// Calls f(register, word) for each word of the payload.
template <class F>
void eachWord(const WritePayload &payload, F &&f)
{
    for (int i = 0; i < payload.wordCount(); ++i) {
        const auto high = quint8(payload.data.at(2 * i));
        const auto low = quint8(payload.data.at(2 * i + 1));
        f(payload.baseRegister + uint(i), quint16(high << 8 | low));
    }
}

const char *const RECORD_NAME = "configMenuSharedWords";

} // namespace

const QList<uint> ConfigMenuSharedWords::SHARED_REGISTERS{R::ENABLE_FLAGS_3, R::ENABLE_FLAGS_2,
                                                          R::ENABLE_FLAGS_1};

ConfigMenuSharedWords::ConfigMenuSharedWords(QObject *parent)
    : QObject(parent)
{
    setObjectName(QLatin1String(RECORD_NAME));
}

ConfigMenuSharedWords *ConfigMenuSharedWords::For(QObject *deviceView)
{
    if (!deviceView)
        return nullptr;
    auto *record = deviceView->findChild<ConfigMenuSharedWords *>(QLatin1String(RECORD_NAME),
                                                                  Qt::FindDirectChildrenOnly);
    return record ? record : new ConfigMenuSharedWords(deviceView);
}

void ConfigMenuSharedWords::Read(uint reg, quint16 word)
{
    if (!Shared(reg))
        return;
    Word &w = _words[reg];
    w.read = word;
    if (!w.inFlight.isEmpty()) {
        // Read before the write was answered: what the write will replace.
        w.before = word;
        return;
    }
    if (w.written && (word == *w.written || word != w.before))
        w.written.reset();
}

void ConfigMenuSharedWords::Sent(const WritePayload &payload)
{
    eachWord(payload, [this](uint reg, quint16 word) {
        if (!Shared(reg))
            return;
        Word &w = _words[reg];
        if (w.inFlight.isEmpty() && !w.written)
            w.before = w.read;
        w.inFlight.append(word);
    });
}

void ConfigMenuSharedWords::Answered(const WritePayload &payload, bool accepted)
{
    eachWord(payload, [this, accepted](uint reg, quint16) {
        if (!Shared(reg))
            return;
        Word &w = _words[reg];
        if (w.inFlight.isEmpty())
            return;
        const quint16 word = w.inFlight.takeFirst();
        if (accepted)
            w.written = word;
    });
}

std::optional<quint16> ConfigMenuSharedWords::Latest(uint reg) const
{
    const auto it = _words.constFind(reg);
    if (it == _words.constEnd())
        return std::nullopt;
    if (!it->inFlight.isEmpty())
        return it->inFlight.last();
    if (it->written)
        return it->written;
    return it->read;
}

bool ConfigMenuSharedWords::Holding(uint reg) const
{
    const auto it = _words.constFind(reg);
    return it != _words.constEnd() && (!it->inFlight.isEmpty() || it->written);
}
