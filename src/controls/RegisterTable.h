#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The controller's register decoding tables: for every register the
// application decodes, its type, its formula (operand and operator texts, the
// notation the controller's register documentation uses) and display name.
enum class RegisterType { UInt, Number, String };

struct RegisterConversion
{
    QStringList values;
    QStringList operators;
    QString name;
};

// An entry keeps its formula as texts and, built once with the table, in a
// form the decoder walks without parsing.
struct RegisterEntry
{
    enum class OperandKind { Register, Text, Integer };
    struct Operand
    {
        OperandKind kind;
        qint64 number = 0; // register number or integer value
        QString text;
    };
    enum class Op {
        UMsb, ULsb, UHex, UChr, UUnknown, // unary: rewrite the next operand
        Assign, Add, Sub, Mul, Div, Shl, Shr, Msb, Lsb, Nop
    };

    RegisterType type = RegisterType::UInt;
    RegisterConversion conversion;
    std::vector<Operand> operands;
    std::vector<Op> ops;
};

using RegisterConversionTable = QHash<uint, RegisterEntry>;

namespace RegisterTables {
// The main table: 214 registers of 4101..4383 plus 4384, which lies outside
// the region but still carries a name.
const RegisterConversionTable &main();
const RegisterConversionTable &version();  // 16385..16390
const RegisterConversionTable &network();  // 20481..20491
}
