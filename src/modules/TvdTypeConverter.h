#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Display and catalogue names of the controller models.
class TvdTypeConverter
{
public:
    TvdTypeConverter() = delete;

    // "Vantrel 150V" and so on; "Unknown" for any other code.
    static QString firmwareTypeToString(quint32 modelCode);
    // The VELT edition's type text of a model type text; "Unknown" otherwise.
    static QString typeToVelt(const QString &type);
    // Catalogue name of a type text; none for an unknown text.
    static std::optional<QString> typeToDatabaseType(const QString &type);
    // Model code of a catalogue name of a standard model; 0 otherwise.
    static quint32 databaseTypeToModelCode(const QString &databaseType);
};
