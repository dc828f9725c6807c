#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ConfigMenuGroup;
class ConfigMenuReply;
class ConfigPage;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
struct WritePayload;

// The settings of the controller's two aux outputs, a group of the Advanced
// page: for each output its function and enable mode, and the thresholds
// the function uses. Which thresholds a function uses, with their labels,
// ranges and registers, comes from two function tables made from the
// model's limits.
//
// Each threshold stepper edits one value field, named by the row's source
// key (ConfigMenuLocal::K_*); the fields are loaded once from registers
// 4165 to 4182 and change only at a commit. Choosing a function shows that
// function's fields, so edits not committed are dropped. A commit writes
// the whole block from 4165 (18 words, 4170, 4171 and 4180 all ones, 4182
// as it stands), the AC/DC bit of 4186, then the store-to-memory write.
//
// Not written: the settings of a model whose limits are unknown, and an
// output whose function or mode code is none of the lists until the user
// chooses one (a commit would silently replace it).
class ConfigAuxOutputs : public QObject
{
    Q_OBJECT

public:
    struct Range
    {
        double minimum = 0;
        double maximum = 0;
    };

    // One function an output can have.
    struct FunctionRow
    {
        QString label;
        uint data = 0; // the function code, 6 bits of register 4165
        // Null hides the stepper with its label.
        QString lowLabel;
        QString highLabel;
        QString vlowSrc;
        QString vhighSrc;
        Range vlow;
        Range vhigh;
        // AUX 1 rows: the delay and hold steppers' texts (null hides them),
        // the least gap in volts between low and high, the steppers' steps.
        QString delay;
        QString hold;
        std::optional<double> diff;
        std::optional<double> lowStepSize;
        std::optional<double> highStepSize;
        // AUX 2 rows.
        bool acdcCtrl = false;
        bool maxv = false;
    };

    static constexpr uint BRINDOR_CONTROL = 10; // AUX 2 code with max voltage and AC/DC
    static constexpr double RELATIVE_LIMIT = 30;
    static constexpr double DELAY_MINIMUM = 0.1;
    static constexpr double TIME_MAXIMUM = 6000;
    static constexpr double MAX_VOLTAGE_MINIMUM = 9.5;
    static constexpr double MAX_VOLTAGE_MAXIMUM = 310;

    static inline const QString COMMIT_TOOLTIP = QStringLiteral("Write Aux settings to the Vantrel");
    static inline const QString UNKNOWN_MODEL_NOTE = QStringLiteral(
        "The controller's model is not known, nor its aux voltage limits: the aux settings are not written.");
    static inline const QString UNKNOWN_FUNCTION_NOTE =
        QStringLiteral("AUX %1's function (code %2) is none of this list: choose a function to write one.");
    static inline const QString UNKNOWN_ENABLE_NOTE =
        QStringLiteral("AUX %1's mode (code %2) is none of Off, Auto and On: choose one to write it.");

    // The tables for a model's highest aux volts.
    static QList<FunctionRow> Aux1FunctionList(quint32 aux1VoltsHigh);
    static QList<FunctionRow> Aux2FunctionList(quint32 aux2VoltsHi);

    // Adds the group to the page.
    explicit ConfigAuxOutputs(ConfigPage *page);

    // The row position of a function code; 0 (the first row) when no row has it.
    uint getIndexFromAux1Func(uint code) const;
    uint getIndexFromAux2Func(uint code) const;

    // The page's side: the tables follow the model.
    void ModelChanged();

    ConfigMenuGroup *Group() const { return _group; }
    const QList<FunctionRow> &Aux1Functions() const { return _aux1FunctionList; }
    const QList<FunctionRow> &Aux2Functions() const { return _aux2FunctionList; }

    QComboBox *Aux1Function() const { return _aux1Function; }
    QComboBox *Aux1Enable() const { return _aux1Enable; }
    QDoubleSpinBox *Aux1LowVoltage() const { return _aux1LowVoltage; }
    QDoubleSpinBox *Aux1HiVoltage() const { return _aux1HiVoltage; }
    QDoubleSpinBox *Aux1Delay() const { return _aux1Delay; }
    QDoubleSpinBox *Aux1Hold() const { return _aux1Hold; }
    QLabel *Aux1LowLabel() const { return _aux1LowLabel; }
    QLabel *Aux1HighLabel() const { return _aux1HighLabel; }
    QComboBox *Aux2Function() const { return _aux2Function; }
    QComboBox *Aux2Enable() const { return _aux2Enable; }
    QDoubleSpinBox *Aux2LowVoltage() const { return _aux2LowVoltage; }
    QDoubleSpinBox *Aux2HiVoltage() const { return _aux2HiVoltage; }
    QDoubleSpinBox *Aux2MaxVoltage() const { return _aux2MaxVoltage; }
    QLabel *Aux2LowLabel() const { return _aux2LowLabel; }
    QLabel *Aux2HighLabel() const { return _aux2HighLabel; }
    QComboBox *Aux2BrindorDcAc() const { return _aux2BrindorDcAc; }

private:
    void buildTables();
    QString load(const ConfigMenuReply &reply);
    void handleAux1Change();
    void handleAux2Change();
    void handleAux1LowVoltageChange();
    void handleAux1HighVoltageChange();
    void keepAux1Gap(bool lowChanged);
    void handleAuxCommit();
    QList<WritePayload> writes();
    QString problem() const;
    void updateProblem();
    double *field(const QString &key);
    // The stepper edits the key's field: its value shown, the range given.
    void source(QDoubleSpinBox *spin, const QString &key, const Range &range);
    const FunctionRow *aux1Row() const;
    const FunctionRow *aux2Row() const;

    ConfigPage *_page;
    ConfigMenuGroup *_group = nullptr;
    QList<FunctionRow> _aux1FunctionList;
    QList<FunctionRow> _aux2FunctionList;
    quint32 _aux1VoltsHigh = 0;
    quint32 _aux2VoltsHi = 0;

    QComboBox *_aux1Function = nullptr;
    QComboBox *_aux1Enable = nullptr;
    QLabel *_aux1LowLabel = nullptr;
    QDoubleSpinBox *_aux1LowVoltage = nullptr;
    QLabel *_aux1HighLabel = nullptr;
    QDoubleSpinBox *_aux1HiVoltage = nullptr;
    QLabel *_aux1DelayLabel = nullptr;
    QDoubleSpinBox *_aux1Delay = nullptr;
    QLabel *_aux1HoldLabel = nullptr;
    QDoubleSpinBox *_aux1Hold = nullptr;
    QComboBox *_aux2Function = nullptr;
    QComboBox *_aux2Enable = nullptr;
    QLabel *_aux2LowLabel = nullptr;
    QDoubleSpinBox *_aux2LowVoltage = nullptr;
    QLabel *_aux2HighLabel = nullptr;
    QDoubleSpinBox *_aux2HiVoltage = nullptr;
    QLabel *_aux2MaxLabel = nullptr;
    QDoubleSpinBox *_aux2MaxVoltage = nullptr;
    QComboBox *_aux2BrindorDcAc = nullptr;

    // Value fields, in volts, seconds and whole numbers.
    double _aux1VoltsLowAbs = 0;
    double _aux1VoltsHighAbs = 0;
    double _aux1VoltsLowRel = 0;
    double _aux1VoltsHighRel = 0;
    double _aux1VoltsLoPv = 0;
    double _aux1VoltsHiPv = 0;
    double _aux1DelayTime = 0;
    double _aux1HoldTime = 0;
    double _aux2VoltsHiAbs = 0;
    double _aux2VoltsLoRel = 0;
    double _aux2VoltsHiRel = 0;
    double _aux2VoltsHiPv = 0;
    double _aux2PwmVwidth = 0;
    double _aux2FanSpeed1PwmCompare = 0;

    // Codes loaded that no list entry has, until the user chooses.
    std::optional<uint> _unknownAux1Func;
    std::optional<uint> _unknownAux2Func;
    std::optional<uint> _unknownAux1Enable;
    std::optional<uint> _unknownAux2Enable;
    // Set while the controls are configured or coupled, not changed by the user.
    bool _configuring = false;
};
