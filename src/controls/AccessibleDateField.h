#pragma once

#include <QDateEdit>

class QLineEdit;

// A date field with a drop-down calendar whose text input can be reached
// (and replaced) from outside. The calendar's text stays black whatever the
// field's own colours are.
class AccessibleDateField : public QDateEdit
{
    Q_OBJECT

public:
    explicit AccessibleDateField(QWidget *parent = nullptr);

    QLineEdit *TextInputField() const { return lineEdit(); }
    void setTextInputField(QLineEdit *field) { setLineEdit(field); }

protected:
    bool event(QEvent *event) override;

private:
    void blackCalendarText();
};
