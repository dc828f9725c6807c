#include "controls/SM_DurationEntry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <functional>

namespace {

constexpr int MAX_HOUR = 99;
constexpr int MAX_PART = 59;

// Only its arrows show; a step goes to the control, not to its own number.
class DurationStepper : public QSpinBox
{
public:
    explicit DurationStepper(std::function<void(int)> onStep, QWidget *parent)
        : QSpinBox(parent)
        , _onStep(std::move(onStep))
    {
        setRange(-99, 99);
        // Only its arrows are used: the count it keeps is not the duration.
        lineEdit()->hide();
        setSingleStep(1);
        setFocusPolicy(Qt::NoFocus);
        setFrame(false);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        QPalette p = palette();
        p.setColor(QPalette::Text, Qt::transparent);
        p.setColor(QPalette::Base, Qt::transparent);
        setPalette(p);
        lineEdit()->setFocusPolicy(Qt::NoFocus);
    }

    void stepBy(int steps) override
    {
        _onStep(steps > 0 ? +1 : -1);
    }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(int)> _onStep;
};

QLineEdit *makeField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setMaxLength(2);
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), field));
    QPalette p = field->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(p);
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 4);
    return field;
}

} // namespace

SM_DurationEntry::SM_DurationEntry(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    hourText = makeField(this);
    minuteText = makeField(this);
    secondText = makeField(this);
    auto *colon = new QLabel(QStringLiteral(":"), this);
    _secondColon = new QLabel(QStringLiteral(":"), this);
    timeStepper = new DurationStepper([this](int direction) { step(direction, false); }, this);
    timeStepper->setFixedWidth(timeStepper->sizeHint().height());
    row->addWidget(hourText);
    row->addWidget(colon);
    row->addWidget(minuteText);
    row->addWidget(_secondColon);
    row->addWidget(secondText);
    row->addWidget(timeStepper);
    row->addStretch(1);

    for (QLineEdit *field : {hourText, minuteText, secondText})
        field->installEventFilter(this);
    connect(hourText, &QLineEdit::textChanged, this, [this] { _hour = std::min(number(hourText), MAX_HOUR); });

    _focused = hourText;
    setShowSeconds(false);
    showFields();
}

void SM_DurationEntry::setShowSeconds(bool show)
{
    _showSeconds = show;
    _secondColon->setVisible(show);
    secondText->setVisible(show);
}

void SM_DurationEntry::setDefaults(int hour, int minute, int second)
{
    if (_hour == 0)
        _hour = std::clamp(hour, 0, MAX_HOUR);
    if (_minute == 0)
        _minute = std::clamp(minute, 0, MAX_PART);
    if (_second == 0)
        _second = std::clamp(second, 0, MAX_PART);
    showFields();
}

int SM_DurationEntry::number(const QLineEdit *field)
{
    return std::max(0, field->text().toInt()); // empty: 0
}

QString SM_DurationEntry::twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

int SM_DurationEntry::bounded(int seconds) const
{
    if (_maximum && seconds > *_maximum)
        seconds = *_maximum;
    if (_minimum && seconds < *_minimum)
        seconds = *_minimum;
    return seconds;
}

int SM_DurationEntry::totalSeconds() const
{
    // A field still being typed in counts as it reads.
    const int h = std::min(number(hourText), MAX_HOUR);
    const int m = std::min(_focused == minuteText ? number(minuteText) : _minute, MAX_PART);
    const int s = std::min(_focused == secondText ? number(secondText) : _second, MAX_PART);
    return bounded(h * 3600 + m * 60 + s);
}

void SM_DurationEntry::setTotalSeconds(int seconds)
{
    // Two digits of hours is all the fields show.
    split(std::clamp(seconds, 0, MAX_HOUR * 3600 + MAX_PART * 60 + MAX_PART));
    showFields();
}

int SM_DurationEntry::totalMinutes() const
{
    return totalSeconds() / 60;
}

void SM_DurationEntry::setTotalMinutes(int minutes)
{
    setTotalSeconds(minutes * 60);
}

void SM_DurationEntry::split(int seconds)
{
    _hour = seconds / 3600;
    _minute = (seconds / 60) % 60;
    _second = seconds % 60;
}

void SM_DurationEntry::showFields()
{
    const QSignalBlocker block(hourText);
    hourText->setText(twoDigits(_hour));
    minuteText->setText(twoDigits(_minute));
    secondText->setText(twoDigits(_second));
}

void SM_DurationEntry::takeTyped(QLineEdit *field)
{
    if (field == minuteText)
        _minute = std::min(number(minuteText), MAX_PART);
    else if (field == secondText)
        _second = std::min(number(secondText), MAX_PART);
    else
        return;
    field->setText(twoDigits(field == minuteText ? _minute : _second));
}

void SM_DurationEntry::focus(QLineEdit *field)
{
    _focused = field;
    // After the field's own handling of the click, which moves the cursor.
    QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
}

void SM_DurationEntry::step(int direction, bool byKey)
{
    QLineEdit *field = _focused ? _focused.data() : hourText;
    if (field == hourText) {
        _hour = std::clamp(std::min(number(hourText), MAX_HOUR) + direction, 0, MAX_HOUR);
    } else {
        int n = std::min(number(field), MAX_PART) + direction;
        n = n > MAX_PART ? 0 : (n < 0 ? MAX_PART : n);
        (field == minuteText ? _minute : _second) = n;
    }
    split(bounded(_hour * 3600 + _minute * 60 + _second));
    showFields();
    {
        const QSignalBlocker block(timeStepper);
        timeStepper->setValue(field == hourText ? _hour : (field == minuteText ? _minute : _second));
    }
    field->setFocus();
    if (byKey)
        field->selectAll();
    emit changed();
}

bool SM_DurationEntry::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field || (field != hourText && field != minuteText && field != secondText))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        focus(field);
        break;
    case QEvent::FocusOut:
        takeTyped(field);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Right) {
            _focused = field;
            step(+1, true);
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Left) {
            _focused = field;
            step(-1, true);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
