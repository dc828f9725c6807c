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
// back (totalSeconds, totalMinutes) is always a duration the control could
// show: minutes and seconds above 59 count as 59, and the total lies within
// the bounds, so a caller can encode it as it is. Assigning a total applies
// no bounds; the next step or read does.
class SM_DurationEntry : public QWidget
{
    Q_OBJECT

public:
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
