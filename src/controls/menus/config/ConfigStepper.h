#pragma once

#include <QDoubleSpinBox>
#include <QObject>
#include <QSpinBox>
#include <QString>

#include <optional>

// What a Config stepper tells, for both kinds of stepper.
class ConfigEntrySignals : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // A typed value was not taken; the message names the bound.
    void refused(const QString &message);
    // What the stepper shows, or a loaded value outside its range, changed.
    void changed();
};

// What a settings group asks of each stepper before it commits (see
// ConfigMenuGroup.h). Messages name the stepper by its accessible name.
class ConfigEntry
{
public:
    // %1 the stepper's name, %2 the bound, %3 the number typed.
    static inline const QString TYPED_ABOVE = QStringLiteral("%1 can be at most %2: %3 was not taken.");
    static inline const QString TYPED_BELOW = QStringLiteral("%1 must be at least %2: %3 was not taken.");
    // %1 the stepper's name, %2 the value loaded, %3 the bound.
    static inline const QString HELD_ABOVE =
        QStringLiteral("%1 holds %2 on the controller, above its maximum of %3: choose a value to write it.");
    static inline const QString HELD_BELOW =
        QStringLiteral("%1 holds %2 on the controller, below its minimum of %3: choose a value to write it.");
    // The name of a stepper without an accessible name.
    static inline const QString UNNAMED = QStringLiteral("This value");

    virtual ~ConfigEntry() = default;

    virtual ConfigEntrySignals *Signals() const = 0;

    // Why the text being typed is not taken (a number past a bound); empty
    // when it is, or when nothing is being typed.
    virtual QString TypedRefusal() const = 0;
    // Why the group does not commit while the stepper shows a loaded value
    // outside its range; empty when it shows none.
    virtual QString HeldNote() const = 0;
    // Ends typing past a bound (the stepper shows again what it showed
    // before) and takes in a held value that the range now holds.
    virtual void Settle() = 0;
    // A refusal of an entry that has just ended, not told yet (it is told
    // on the next turn of the event loop unless taken). A commit pressed in
    // the same turn (the press took the focus) takes it and tells it
    // itself, with nothing written.
    virtual QString TakeRefusal() = 0;
};

// The logic of the Config editor's steppers, for whole and real numbers;
// ConfigStepper and ConfigRealStepper below are the two kinds. A stepper
// writes exactly what it shows:
//
// - A number typed past a bound stays as typed while it is being typed. When
//   the entry ends (Return, leaving the field, a step) it is refused: the
//   stepper shows again what it showed before and says so (refused), naming
//   the bound. Its group's commit first asks TypedRefusal and TakeRefusal
//   and writes nothing while such text stands or was just refused.
// - Load shows a value as loaded. One outside the range is held: it shows,
//   the stepper's own value stays within the range, and HeldNote keeps the
//   group from committing until the user chooses. A step goes from the
//   loaded value and lands within the range; a typed value within it is
//   taken; a value the page sets itself, or a range that comes to hold the
//   loaded value, ends the hold too.
template <class Spin, class T>
class ConfigStepperCore : public Spin, public ConfigEntry
{
public:
    explicit ConfigStepperCore(QWidget *parent = nullptr);

    void Load(T value);
    std::optional<T> Held() const { return _held; }
    // The number shown: the held value, else the value.
    T Shown() const { return _held.value_or(this->value()); }
    // What a commit writes: a held value as loaded (a stepper its page hides
    // writes back what it read), else the value taken from the text.
    T Written();

    ConfigEntrySignals *Signals() const override { return _signals; }
    QString TypedRefusal() const override;
    QString HeldNote() const override;
    void Settle() override;
    QString TakeRefusal() override;

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    QString textFromValue(T value) const override;
    void stepBy(int steps) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<T> typedNumber(const QString &text) const;
    bool inside(T value) const;
    QString plain(T value) const;
    QString name() const;
    QString refusal(T typed) const;
    void entryEnded(const QString &typed);
    void refuse(const QString &message);
    void endHold();
    void refresh();

    ConfigEntrySignals *_signals;
    std::optional<T> _held;
    std::optional<QString> _refusal;
    bool _loading = false;
};

class ConfigStepper : public ConfigStepperCore<QSpinBox, int>
{
public:
    using ConfigStepperCore::ConfigStepperCore;
};

class ConfigRealStepper : public ConfigStepperCore<QDoubleSpinBox, double>
{
public:
    using ConfigStepperCore::ConfigStepperCore;
};
