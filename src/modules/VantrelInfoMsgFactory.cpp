#include "modules/VantrelInfoMsgFactory.h"

#include "modules/VantrelRegisterConversions.h"
#include "utils/NumberConversion.h"

std::unique_ptr<VantrelInfo> VantrelInfoMsgFactory::Factory(const QString &type)
{
    bool isNumber = false;
    const double number = type.trimmed().toDouble(&isNumber);
    const quint32 unitType = isNumber ? NumberConversion::toUint32(number) : 0;

    std::unique_ptr<VantrelInfo> model;
    switch (VantrelRegisterConversions::UnitType4101(unitType)) {
    case 150: model = std::make_unique<VantrelInfo150>(); break;
    case 200: model = std::make_unique<VantrelInfo200>(); break;
    case 250: model = std::make_unique<VantrelInfo250>(); break;
    case 251: model = std::make_unique<VantrelInfo250qx>(); break;
    default: model = std::make_unique<VantrelInfoUnknown>(); break;
    }
    model->setHardwareRev(VantrelRegisterConversions::PcbRev4101(unitType));
    return model;
}
