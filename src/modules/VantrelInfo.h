#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The limits of one controller model. Each model is a subclass; the factory
// (VantrelInfoMsgFactory) picks it from the unit-type register 4101. Only
// the model constructors and the factory set the fields.
class VantrelInfo
{
public:
    // Nominal battery volts battMin to battMax (inclusive) allow `limit` amps.
    struct CurrentLimitRow
    {
        quint32 battMin;
        quint32 battMax;
        quint32 limit;
    };

    virtual ~VantrelInfo() = default;

    virtual double GetMaxVoltage() const { return _maxVoltage; }
    virtual double GetMinVoltage() const { return 0; }
    virtual double GetMaxCurrent() const { return _maxCurrent; }
    virtual double GetMinCurrent() const { return 0; }

    const QString &name() const { return _name; }
    quint32 HardwareRev() const { return _hardware_rev; }
    void setHardwareRev(quint32 revision) { _hardware_rev = revision; }

    quint32 kalvocLimit() const { return _kalvocLimit; }
    quint32 vbattMax() const { return _vbattMax; }
    quint32 aux1VoltsHigh() const { return _aux1VoltsHigh; }
    quint32 aux2VoltsHi() const { return _aux2VoltsHi; }
    quint32 maxWindPowerTable() const { return _maxWindPowerTable; }
    quint32 aux1VoltesHiPv() const { return _aux1VoltesHiPv; }
    quint32 aux2VoltsHiPv() const { return _aux2VoltsHiPv; }
    quint32 absorbVoltsMax() const { return _absorbVoltsMax; }
    quint32 eqVoltsMax() const { return _eqVoltsMax; }
    const QList<CurrentLimitRow> &currentLimitTable() const { return _currentLimitTable; }

    // The limit of the first row that holds the nominal voltage (a fraction
    // is dropped); 0 when none does.
    quint32 GetOutputCurrentLimit(double volts) const;

protected:
    VantrelInfo() = default;

    // What a model constructor fills in.
    struct Limits
    {
        const char *name;
        double maxVoltage;
        double maxCurrent;
        quint32 kalvocLimit;
        quint32 vbattMax;
        quint32 aux1VoltsHigh;
        quint32 aux2VoltsHi;
        quint32 maxWindPowerTable;
        quint32 aux1VoltesHiPv;
        quint32 aux2VoltsHiPv;
        quint32 absorbVoltsMax;
        quint32 eqVoltsMax;
        QList<CurrentLimitRow> currentLimits;
    };
    explicit VantrelInfo(const Limits &limits);

    quint32 _hardware_rev = 0xFFFFFFFFu;
    QString _name;
    double _maxVoltage = 0;
    double _maxCurrent = 0;
    quint32 _kalvocLimit = 0;
    quint32 _vbattMax = 0;
    quint32 _aux1VoltsHigh = 0;
    quint32 _aux2VoltsHi = 0;
    quint32 _maxWindPowerTable = 0;
    quint32 _aux1VoltesHiPv = 0;
    quint32 _aux2VoltsHiPv = 0;
    quint32 _absorbVoltsMax = 0;
    quint32 _eqVoltsMax = 0;
    QList<CurrentLimitRow> _currentLimitTable;
};

class VantrelInfo150 : public VantrelInfo
{
public:
    VantrelInfo150();
};

class VantrelInfo200 : public VantrelInfo
{
public:
    VantrelInfo200();
};

class VantrelInfo250 : public VantrelInfo
{
public:
    VantrelInfo250();
};

class VantrelInfo250qx : public VantrelInfo
{
public:
    VantrelInfo250qx();
};

// No unit-type code selects it: the low byte of register 4101 cannot hold 600.
class VantrelInfo600 : public VantrelInfo
{
public:
    VantrelInfo600();
};

// Any unit type the application does not know: every limit is 0.
class VantrelInfoUnknown : public VantrelInfo
{
public:
    VantrelInfoUnknown();
};
