#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ConfigMenuGroup;
class ConfigMenuLocal;
class ConfigMenuReply;
class ConfigPage;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The controller's MPPT mode (register 4164: the mode value, bit 0 set
// while the mode is on) and the sweep settings of that mode, edited in two
// groups headed "MPPT Mode": the Basic page's chooses the mode and switches
// it on or off; the Tech page's edits what belongs to the chosen mode (the
// sweep interval, the sweep depth or the PV Voc percentage, for micro hydro
// the MPP and minimum sweep voltages) and, in Wind Track mode, leads to the
// wind power curve. Both work on the one mode choice of the Basic group: the
// Tech group follows it and its commit writes it.
//
// The one depth stepper means the sweep depth (4200) in the two sweep-depth
// modes and the PV Voc percentage (4204) in U-Set Voc% mode; whatever it
// does not mean is written back as loaded. The sweep interval (4197) also
// selects Manual (0) and Twiddle Dither (1).
//
// A mode code that no entry holds selects nothing, and neither group writes
// a mode until the user chooses one. A model whose input limit is unknown
// gives the volts steppers no range, so the Tech group is not written then.
class ConfigMpptSettings : public QObject
{
    Q_OBJECT

public:
    struct Range
    {
        int minimum = 0;
        int maximum = 0;
    };

    // One entry of the mode list: register 4164's mode value ("enum") and
    // the labels and ranges of its sweep settings (none: not shown).
    struct Mode
    {
        QString label;
        uint value;
        QString intervalLabel;
        Range interval;
        QString depthLabel;
        Range depth;

        bool hasInterval() const { return !intervalLabel.isEmpty(); }
        bool hasDepth() const { return !depthLabel.isEmpty(); }
        QString intervalUnit() const { return hasInterval() ? QStringLiteral("minutes") : QString(); }
        QString depthUnit() const { return hasDepth() ? QStringLiteral("%") : QString(); }
    };
    static const QList<Mode> _mpptModeList;
    // The entry of a mode value; -1 when there is none.
    static int ModeIndex(uint value);

    static inline const QString TITLE = QStringLiteral("MPPT Mode");
    static inline const QString BASIC_COMMIT_TOOLTIP = QStringLiteral("Write the MPPT Mode settings to the Vantrel");
    static inline const QString TECH_COMMIT_TOOLTIP = QStringLiteral("Write the MPPT Mode to the Vantrel");
    static inline const QString UNKNOWN_MODE_NOTE =
        QStringLiteral("The controller's MPPT mode (code %1) is none of this list: choose a mode to write one.");
    static inline const QString UNKNOWN_MODEL_NOTE = QStringLiteral(
        "The controller's model is not known, nor its highest input voltage: these settings are not written.");

    explicit ConfigMpptSettings(ConfigMenuLocal *menu, QObject *parent = nullptr);

    // The two groups, each placed at the end of its page.
    ConfigMenuGroup *AddBasicGroup(ConfigPage *basic);
    ConfigMenuGroup *AddTechGroup(ConfigPage *tech);
    ConfigMenuGroup *BasicGroup() const { return _basicGroup; }
    ConfigMenuGroup *TechGroup() const { return _techGroup; }

    // The entry chosen in the mode list; none while nothing is selected.
    const Mode *SelectedMode() const;
    // Register 4164 as the commits write it.
    std::optional<quint32> ModeWord() const;
    // The sweep depth and PV Voc percentage as the Tech page loaded them.
    int LoadedDepth() const { return _depth; }
    int LoadedPvVoc() const { return _pvVoc; }

    QComboBox *ModeList() const { return _mpptType; }
    QComboBox *ActiveList() const { return _mpptActive; }
    QLabel *IntervalLabel() const { return _intervalLabel; }
    QSpinBox *Interval() const { return _intervalCtrl; }
    QLabel *DepthLabel() const { return _depthLabel; }
    QSpinBox *Depth() const { return _depthCtrl; }
    QLabel *MppVoltsLabel() const { return _mppVLabel; }
    QDoubleSpinBox *MppVolts() const { return _mppV; }
    QLabel *MinimumVoltsLabel() const { return _minVLabel; }
    QDoubleSpinBox *MinimumVolts() const { return _minV; }
    QCheckBox *TwiddleDither() const { return _mpptTwiddle; }
    QCheckBox *Manual() const { return _mpptManual; }
    QPushButton *WindGraphButton() const { return _modeWindButton; }

signals:
    // "Wind Graph" was pressed: the wind power-curve editor opens.
    void windGraphRequested();

private:
    QString loadBasic(const ConfigMenuReply &reply);
    QString loadTech(const ConfigMenuReply &reply);
    // Selects the entry and the On/Off choice of register 4164; false when
    // no entry holds its mode.
    bool selectMode(quint32 word);
    void configureMpptCtrls(const Mode &entry);
    void mpptInitComponents(uint mode);
    // The volts steppers' range from the model.
    void fitVoltsToModel();
    // Micro hydro: the two boxes show what the interval selects.
    void syncSelectors();
    void handleMpptTypeClose(int index);
    void handleMpptTwiddle(bool checked);
    void handleMppvManual(bool checked);
    void handleBtnMpptBasicModeCommit();
    void handleBtnMpptModeTechCommit();
    QString basicProblem() const;
    QString techProblem() const;
    void updateProblems();

    ConfigMenuLocal *_menu;
    ConfigMenuGroup *_basicGroup = nullptr;
    ConfigMenuGroup *_techGroup = nullptr;

    QComboBox *_mpptType = nullptr;
    QComboBox *_mpptActive = nullptr;

    QLabel *_intervalLabel = nullptr;
    QSpinBox *_intervalCtrl = nullptr;
    QLabel *_depthLabel = nullptr;
    QSpinBox *_depthCtrl = nullptr;
    QLabel *_mppVLabel = nullptr;
    QDoubleSpinBox *_mppV = nullptr;
    QLabel *_minVLabel = nullptr;
    QDoubleSpinBox *_minV = nullptr;
    QCheckBox *_mpptTwiddle = nullptr;
    QCheckBox *_mpptManual = nullptr;
    QPushButton *_modeWindButton = nullptr;

    int _depth = 0;
    int _pvVoc = 0;
    // The mode code last loaded when no entry holds it, until the user
    // chooses a mode.
    std::optional<uint> _unknownMode;
    bool _modelKnown = false;
};
