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

    for (QLineEdit *field : {hourText, minuteText, secondText}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, &SM_DurationEntry::edited);
    }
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
    const int m = _focused == minuteText ? number(minuteText) : _minute;
    const int s = _focused == secondText ? number(secondText) : _second;
    return h * 3600 + m * 60 + s;
}

SM_DurationEntry::Entry SM_DurationEntry::entryState() const
{
    for (const QLineEdit *field : {hourText, minuteText, secondText})
        if ((field != secondText || _showSeconds) && field->text().isEmpty())
            return Entry::EmptyField;
    for (const QLineEdit *field : {minuteText, secondText})
        if ((field != secondText || _showSeconds) && number(field) > MAX_PART)
            return Entry::PartAbove59;
    const int total = totalSeconds();
    if (_maximum && total > *_maximum)
        return Entry::AboveMaximum;
    if (_minimum && total < *_minimum)
        return Entry::BelowMinimum;
    return Entry::Complete;
}

QString SM_DurationEntry::Shown(int seconds) const
{
    QString text = twoDigits(seconds / 3600) + u':' + twoDigits((seconds / 60) % 60);
    if (_showSeconds || seconds % 60 != 0)
        text += u':' + twoDigits(seconds % 60);
    return text;
}

QString SM_DurationEntry::EntryProblem() const
{
    const QString name = accessibleName().isEmpty() ? UNNAMED : accessibleName();
    switch (entryState()) {
    case Entry::Complete:
        return {};
    case Entry::EmptyField: {
        const QLineEdit *empty = hourText->text().isEmpty() ? hourText : minuteText->text().isEmpty() ? minuteText : secondText;
        return EMPTY_FIELD.arg(name, empty == hourText ? tr("hours") : empty == minuteText ? tr("minutes") : tr("seconds"));
    }
    case Entry::PartAbove59: {
        const bool minutes = number(minuteText) > MAX_PART;
        return PART_ABOVE_59.arg(name, minutes ? tr("minutes") : tr("seconds"),
                                 (minutes ? minuteText : secondText)->text());
    }
    case Entry::AboveMaximum:
        return ABOVE_MAXIMUM.arg(name, Shown(totalSeconds()), Shown(*_maximum));
    case Entry::BelowMinimum:
        return BELOW_MINIMUM.arg(name, Shown(totalSeconds()), Shown(*_minimum));
    }
    return {};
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
    // Taken as typed: a part above 59 stays for entryState to name. An
    // empty field stays empty.
    if (field != minuteText && field != secondText)
        return;
    int &part = field == minuteText ? _minute : _second;
    part = number(field);
    if (!field->text().isEmpty())
        field->setText(twoDigits(part));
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
