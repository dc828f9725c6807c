// The AMF3 reader on any bytes, as a damaged or foreign settings file gives
// them: it must never crash, hang or read past the data, and whatever it
// accepts must write back and read again to the same bytes; a value that
// reads as a settings record must survive its own round trip.
#include "QuennickSettings.h"
#include "utils/Amf3.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Amf3::DecodeResult read = Amf3::decode(bytes);
    if (!read.value) {
        if (read.error.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (read.consumed <= 0 || read.consumed > bytes.size())
        __builtin_trap();

    const QByteArray once = Amf3::encode(*read.value);
    const Amf3::DecodeResult again = Amf3::decode(once);
    if (!again.value || again.consumed != once.size() || Amf3::encode(*again.value) != once)
        __builtin_trap();

    QString why;
    if (const auto settings = QuennickSettings::FromAmf3(*read.value, &why)) {
        if (!QuennickSettings::FromAmf3(settings->ToAmf3(), &why))
            __builtin_trap();
    }
    return 0;
}
