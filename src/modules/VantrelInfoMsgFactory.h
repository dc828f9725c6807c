#pragma once

#include <QString>

#include <memory>

#include "modules/VantrelInfo.h"

// Builds the model of a controller from its unit type: the text of register
// 4101 (model code in the low byte, hardware revision in the high byte), of
// its low byte alone, or a device descriptor's type text.
class VantrelInfoMsgFactory
{
public:
    VantrelInfoMsgFactory() = delete;

    static inline const QString VANTREL_TYPE_150 = QStringLiteral("150");
    static inline const QString VANTREL_TYPE_200 = QStringLiteral("200");
    static inline const QString VANTREL_TYPE_250 = QStringLiteral("250");
    static inline const QString VANTREL_TYPE_600 = QStringLiteral("600");
    static inline const QString VANTREL_TYPE_250_QX = QStringLiteral("251");
    static inline const QString VANTREL_TYPE_150_VELT = QStringLiteral("150VELT");
    static inline const QString VANTREL_TYPE_200_VELT = QStringLiteral("200VELT");
    static inline const QString VANTREL_TYPE_250_VELT = QStringLiteral("250VELT");
    static inline const QString VANTREL_TYPE_600_VELT = QStringLiteral("600VELT");
    static inline const QString VANTREL_TYPE_250_QX_VELT = QStringLiteral("251VELT");
    static inline const QString VANTREL_TYPE_UNKNOWN = QStringLiteral("Unknown");

    // A text that is not a number (such as "Unknown", or a null text) counts
    // as 0 and gives the unknown model.
    static std::unique_ptr<VantrelInfo> Factory(const QString &type);
};
