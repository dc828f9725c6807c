#include "controls/menus/config/ConfigStepper.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

template <class Spin, class T>
ConfigStepperCore<Spin, T>::ConfigStepperCore(QWidget *parent)
    : Spin(parent)
    , _signals(new ConfigEntrySignals(this))
{
    // A typed value counts once the entry ends, never digit by digit.
    this->setKeyboardTracking(false);
    QObject::connect(this, &Spin::valueChanged, this, [this] {
        // A value the page sets itself ends a hold.
        if (_held && !_loading)
            endHold();
        emit _signals->changed();
    });
}

template <class Spin, class T>
std::optional<T> ConfigStepperCore<Spin, T>::typedNumber(const QString &text) const
{
    QString t = text.trimmed();
    if (!this->prefix().isEmpty() && t.startsWith(this->prefix()))
        t = t.mid(this->prefix().size());
    if (!this->suffix().isEmpty() && t.endsWith(this->suffix()))
        t.chop(this->suffix().size());
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    if constexpr (std::is_same_v<T, int>) {
        const int n = this->locale().toInt(t, &ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    } else {
        // No more decimals than the stepper shows.
        const qsizetype point = t.indexOf(this->locale().decimalPoint());
        if (point >= 0 && t.size() - point - 1 > this->decimals())
            return std::nullopt;
        const double n = this->locale().toDouble(t, &ok);
        return ok && std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
    }
}

template <class Spin, class T>
bool ConfigStepperCore<Spin, T>::inside(T value) const
{
    if constexpr (std::is_same_v<T, int>) {
        return value >= this->minimum() && value <= this->maximum();
    } else {
        const double slack = 1e-9 * std::max(1.0, std::abs(value));
        return value >= this->minimum() - slack && value <= this->maximum() + slack;
    }
}

template <class Spin, class T>
QString ConfigStepperCore<Spin, T>::plain(T value) const
{
    return Spin::textFromValue(value);
}

template <class Spin, class T>
QString ConfigStepperCore<Spin, T>::name() const
{
    return this->accessibleName().isEmpty() ? UNNAMED : this->accessibleName();
}

template <class Spin, class T>
QString ConfigStepperCore<Spin, T>::refusal(T typed) const
{
    return typed > this->maximum() ? TYPED_ABOVE.arg(name(), plain(this->maximum()), plain(typed))
                                   : TYPED_BELOW.arg(name(), plain(this->minimum()), plain(typed));
}

template <class Spin, class T>
void ConfigStepperCore<Spin, T>::Load(T value)
{
    const bool wasHeld = _held.has_value();
    {
        const QScopedValueRollback loading(_loading, true);
        _held.reset();
        if (inside(value)) {
            if constexpr (!std::is_same_v<T, int>) {
                // Shown at its step, as the stepper holds values.
                const double step = this->singleStep();
                if (step > 0)
                    value = std::clamp(std::round(value / step) * step, this->minimum(), this->maximum());
            }
            this->setValue(value);
        } else {
            this->setValue(value);
            _held = value;
        }
        refresh();
    }
    if (wasHeld || _held)
        emit _signals->changed();
}

template <class Spin, class T>
T ConfigStepperCore<Spin, T>::Written()
{
    if (_held)
        return *_held;
    this->interpretText();
    return std::clamp(this->value(), this->minimum(), this->maximum());
}

template <class Spin, class T>
QString ConfigStepperCore<Spin, T>::TypedRefusal() const
{
    const QString typed = this->text();
    if (_held && typed == plain(*_held))
        return {};
    const std::optional<T> n = typedNumber(typed);
    return n && !inside(*n) ? refusal(*n) : QString();
}

template <class Spin, class T>
QString ConfigStepperCore<Spin, T>::HeldNote() const
{
    if (!_held)
        return {};
    return *_held > this->maximum() ? HELD_ABOVE.arg(name(), plain(*_held), plain(this->maximum()))
                                    : HELD_BELOW.arg(name(), plain(*_held), plain(this->minimum()));
}

template <class Spin, class T>
void ConfigStepperCore<Spin, T>::Settle()
{
    if (!TypedRefusal().isEmpty())
        this->interpretText(); // back to what it showed
    if (_held && inside(*_held))
        Load(*_held);
}

template <class Spin, class T>
QValidator::State ConfigStepperCore<Spin, T>::validate(QString &text, int &pos) const
{
    const QValidator::State state = Spin::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    // Kept as typed, to be refused with its bound when the entry ends.
    const std::optional<T> n = typedNumber(text);
    return n && !inside(*n) ? QValidator::Intermediate : QValidator::Invalid;
}

template <class Spin, class T>
QString ConfigStepperCore<Spin, T>::textFromValue(T value) const
{
    return _held ? plain(*_held) : Spin::textFromValue(value);
}

template <class Spin, class T>
void ConfigStepperCore<Spin, T>::stepBy(int steps)
{
    const QString typed = this->text();
    if (_held && typed == plain(*_held)) {
        // From the loaded value, landing within the range.
        const T from = *_held;
        {
            const QScopedValueRollback loading(_loading, true);
            _held.reset();
            this->setValue(from + T(steps * this->singleStep()));
            refresh();
        }
        emit _signals->changed();
        return;
    }
    if (const std::optional<T> n = typedNumber(typed); n && !inside(*n)) {
        this->interpretText();
        refuse(refusal(*n));
        return;
    }
    if (_held)
        endHold();
    Spin::stepBy(steps);
}

template <class Spin, class T>
void ConfigStepperCore<Spin, T>::focusOutEvent(QFocusEvent *event)
{
    const QString typed = this->text();
    Spin::focusOutEvent(event);
    entryEnded(typed);
}

template <class Spin, class T>
void ConfigStepperCore<Spin, T>::keyPressEvent(QKeyEvent *event)
{
    const bool ends = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = this->text();
    Spin::keyPressEvent(event);
    if (ends)
        entryEnded(typed);
}

template <class Spin, class T>
void ConfigStepperCore<Spin, T>::entryEnded(const QString &typed)
{
    if (_held && typed == plain(*_held))
        return; // nothing typed over it
    const std::optional<T> n = typedNumber(typed);
    if (n && !inside(*n)) {
        // The spin box went back to what it showed; say why.
        refuse(refusal(*n));
        return;
    }
    if (_held)
        endHold();
}

template <class Spin, class T>
void ConfigStepperCore<Spin, T>::refuse(const QString &message)
{
    // Told on the next turn: a commit whose press took the focus comes first.
    _refusal = message;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (const QString why = TakeRefusal(); !why.isEmpty())
                emit _signals->refused(why);
        },
        Qt::QueuedConnection);
}

template <class Spin, class T>
QString ConfigStepperCore<Spin, T>::TakeRefusal()
{
    return std::exchange(_refusal, std::nullopt).value_or(QString());
}

template <class Spin, class T>
void ConfigStepperCore<Spin, T>::endHold()
{
    _held.reset();
    refresh();
    emit _signals->changed();
}

template <class Spin, class T>
void ConfigStepperCore<Spin, T>::refresh()
{
    // Shows the text anew (the suffix setter redraws the field).
    this->setSuffix(this->suffix());
}

template class ConfigStepperCore<QSpinBox, int>;
template class ConfigStepperCore<QDoubleSpinBox, double>;
