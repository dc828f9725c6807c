#include "modules/TvdTypeConverter.h"

#include <array>

#include "modules/VantrelInfoMsgFactory.h"

namespace {

using F = VantrelInfoMsgFactory;

struct Model
{
    quint32 code;
    const QString *type;
    const QString *veltType;
    const char *displayName;
    const char *databaseType;
    const char *veltDatabaseType;
};

const std::array<Model, 5> &models()
{
    static const std::array<Model, 5> table{{
        {150, &F::VANTREL_TYPE_150, &F::VANTREL_TYPE_150_VELT, "Vantrel 150V", "vantrel150", "vantrel150Velt"},
        {200, &F::VANTREL_TYPE_200, &F::VANTREL_TYPE_200_VELT, "Vantrel 200V", "vantrel200", "vantrel200Velt"},
        {250, &F::VANTREL_TYPE_250, &F::VANTREL_TYPE_250_VELT, "Vantrel 250V", "vantrel250", "vantrel250Velt"},
        {600, &F::VANTREL_TYPE_600, &F::VANTREL_TYPE_600_VELT, "Vantrel 600V", "vantrel600", "vantrel600Velt"},
        {251, &F::VANTREL_TYPE_250_QX, &F::VANTREL_TYPE_250_QX_VELT, "Vantrel 250qx", "vantrel250qx",
         "vantrel250qxVelt"},
    }};
    return table;
}

} // namespace

QString TvdTypeConverter::firmwareTypeToString(quint32 modelCode)
{
    for (const Model &model : models()) {
        if (model.code == modelCode)
            return QString::fromLatin1(model.displayName);
    }
    return F::VANTREL_TYPE_UNKNOWN;
}

QString TvdTypeConverter::typeToVelt(const QString &type)
{
    for (const Model &model : models()) {
        if (*model.type == type)
            return *model.veltType;
    }
    return F::VANTREL_TYPE_UNKNOWN;
}

std::optional<QString> TvdTypeConverter::typeToDatabaseType(const QString &type)
{
    for (const Model &model : models()) {
        if (*model.type == type)
            return QString::fromLatin1(model.databaseType);
        if (*model.veltType == type)
            return QString::fromLatin1(model.veltDatabaseType);
    }
    return std::nullopt;
}

quint32 TvdTypeConverter::databaseTypeToModelCode(const QString &databaseType)
{
    for (const Model &model : models()) {
        if (QLatin1String(model.databaseType) == databaseType)
            return model.code;
    }
    return 0;
}
