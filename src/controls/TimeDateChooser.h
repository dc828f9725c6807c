#pragma once

#include <QDateTime>
#include <QWidget>

class AccessibleDateField;
class QSpinBox;

// A date, an hour and a minute chosen as one value: a date field with its
// calendar, then hour and minute steppers. Any change of the three makes
// the selected date anew (seconds 0) and sends change(); setting the
// selected date puts it into the three without sending change().
//
// Midnight shows as hour 0, so what the steppers show is always what
// selectedDate holds.
class TimeDateChooser : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)

public:
    explicit TimeDateChooser(QWidget *parent = nullptr);

    QDateTime selectedDate() const { return _selectedDate; }
    void setSelectedDate(const QDateTime &date);

    // Takes the date, the hour and the minute from the three controls.
    void handleChange();

    AccessibleDateField *date = nullptr;
    QSpinBox *hours = nullptr;
    QSpinBox *minutes = nullptr;

signals:
    void selectedDateChanged(const QDateTime &date);
    // The user changed the date or the time.
    void change();

private:
    QDateTime _selectedDate;
    // Set while the controls are being given the selected date, so their
    // change signals are not taken for the user's.
    bool _showing = false;
};
