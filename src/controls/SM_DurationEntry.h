#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>

#include <optional>

class QLabel;

// A duration typed or stepped as hours:minutes (or hours:minutes:seconds):
// two-digit fields between colons and one stepper, shared by the fields,
// that acts on the field last focused. Arrow keys in a field step it too
// (Up and Right up, Down and Left down). A step wraps the minutes and
// seconds (no carry), keeps the hours within 0 to 99 and brings the whole
// duration within the bounds set.
//
// Typed text is taken as it stands: digits only, two at most. What is read
// back (totalSeconds, totalMinutes) is the duration as the fields show it,
// never brought into range behind the user's back; entryState tells whether
// it may be written: every field shown holds a number, minutes and seconds
// run to 59, and the total lies within the bounds. Assigning a total applies
// no bounds either; the next step does.
class SM_DurationEntry : public QWidget
{
    Q_OBJECT

public:
    enum class Entry { Complete, EmptyField, PartAbove59, AboveMaximum, BelowMinimum };

    // The sentences of EntryProblem: %1 the control's accessible name; then
    // the field's name, or the duration shown and the bound.
    static inline const QString EMPTY_FIELD = QStringLiteral("%1 is not complete: its %2 field is empty.");
    static inline const QString PART_ABOVE_59 = QStringLiteral("%1: %2 run from 00 to 59, not %3.");
    static inline const QString ABOVE_MAXIMUM = QStringLiteral("%1 %2 is above its maximum of %3.");
    static inline const QString BELOW_MINIMUM = QStringLiteral("%1 %2 is below its minimum of %3.");
    static inline const QString UNNAMED = QStringLiteral("The duration");

    struct TimeValue
    {
        int hour = 0;
        int minute = 0;
        int second = 0;
        bool operator==(const TimeValue &) const = default;
    };

    explicit SM_DurationEntry(QWidget *parent = nullptr);

    int hour() const { return _hour; }
    int minute() const { return _minute; }
    int second() const { return _second; }
    // The three parts as they stand (typed minutes and seconds count once
    // their field is left).
    TimeValue timeValue() const { return {_hour, _minute, _second}; }

    bool showSeconds() const { return _showSeconds; }
    void setShowSeconds(bool show);

    // The parts a part that is still 0 takes (as at creation).
    void setDefaults(int hour, int minute, int second = 0);

    int totalSeconds() const;
    void setTotalSeconds(int seconds);
    // The seconds are left out.
    int totalMinutes() const;
    void setTotalMinutes(int minutes);

    void setMaxTimeMinutes(int minutes) { _maximum = minutes * 60; }
    void setMinTimeMinutes(int minutes) { _minimum = minutes * 60; }
    void setMaxTimeSeconds(int seconds) { _maximum = seconds; }
    void setMinTimeSeconds(int seconds) { _minimum = seconds; }
    std::optional<int> maximumSeconds() const { return _maximum; }
    std::optional<int> minimumSeconds() const { return _minimum; }

    // Whether the duration shown may be written, and why not.
    Entry entryState() const;
    QString EntryProblem() const;
    // A duration in seconds as the fields show one: hh:mm, or hh:mm:ss when
    // the seconds are shown or not 0.
    QString Shown(int seconds) const;

    QLineEdit *hourText = nullptr;
    QLineEdit *minuteText = nullptr;
    QLineEdit *secondText = nullptr;
    QSpinBox *timeStepper = nullptr;

    // The field the stepper acts on.
    QLineEdit *focusedField() const { return _focused; }

    // Steps the focused field, as the stepper's arrows do.
    void stepUp() { step(+1, false); }
    void stepDown() { step(-1, false); }

signals:
    // After every step, by the stepper or a key; typing and assignments
    // send nothing.
    void changed();
    // After every change of a field's text by the user.
    void edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int direction, bool byKey);
    void focus(QLineEdit *field);
    void takeTyped(QLineEdit *field);
    void showFields();
    void split(int seconds);
    int bounded(int seconds) const;
    static int number(const QLineEdit *field);
    static QString twoDigits(int value);

    int _hour = 0;
    int _minute = 0;
    int _second = 0;
    bool _showSeconds = false;
    std::optional<int> _maximum;
    std::optional<int> _minimum;
    QPointer<QLineEdit> _focused;
    QLabel *_secondColon = nullptr;
};
