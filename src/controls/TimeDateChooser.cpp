#include "controls/TimeDateChooser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "controls/AccessibleDateField.h"

namespace {

constexpr double BACKGROUND_ALPHA = 0.3;

void seeThroughBackground(QWidget *w)
{
    QPalette p = w->palette();
    QColor base = p.color(QPalette::Base);
    base.setAlphaF(BACKGROUND_ALPHA);
    p.setColor(QPalette::Base, base);
    w->setPalette(p);
}

QSpinBox *stepper(int maximum, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setRange(0, maximum);
    s->setSingleStep(1);
    s->setAlignment(Qt::AlignCenter);
    seeThroughBackground(s);
    return s;
}

} // namespace

TimeDateChooser::TimeDateChooser(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);

    date = new AccessibleDateField(this);
    seeThroughBackground(date->TextInputField());
    hours = stepper(23, this);
    auto *colon = new QLabel(QStringLiteral(":"), this);
    colon->setAlignment(Qt::AlignCenter);
    minutes = stepper(59, this);

    row->addWidget(date, 0, Qt::AlignVCenter);
    row->addSpacing(20);
    row->addWidget(hours, 0, Qt::AlignVCenter);
    row->addWidget(colon, 0, Qt::AlignVCenter);
    row->addWidget(minutes, 0, Qt::AlignVCenter);
    row->addSpacing(10);

    setSelectedDate(QDateTime::currentDateTime());

    connect(date, &QDateEdit::dateChanged, this, &TimeDateChooser::handleChange);
    connect(hours, &QSpinBox::valueChanged, this, &TimeDateChooser::handleChange);
    connect(minutes, &QSpinBox::valueChanged, this, &TimeDateChooser::handleChange);
}

void TimeDateChooser::setSelectedDate(const QDateTime &value)
{
    _showing = true;
    date->setDate(value.date());
    hours->setValue(value.time().hour());
    minutes->setValue(value.time().minute());
    _showing = false;
    if (value == _selectedDate)
        return;
    _selectedDate = value;
    emit selectedDateChanged(_selectedDate);
}

void TimeDateChooser::handleChange()
{
    if (_showing)
        return;
    setSelectedDate(QDateTime(date->date(), QTime(hours->value(), minutes->value(), 0)));
    emit change();
}
