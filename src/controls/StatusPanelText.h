#pragma once

#include <QString>
#include <QtGlobal>

// The texts of a device's status row and the effect of each connection state
// on it, apart from any widget so they can be checked on their own.
class StatusPanelText
{
public:
    StatusPanelText() = delete;

    // Row addresses longer than this are cut and shown in full as a tooltip.
    static constexpr int MAX_ADDRESS_CHARS = 21;

    // Upper-case hexadecimal with a blank before the last four digits when
    // there are more than four; "Reading" for 0.
    static QString IdText(quint32 deviceId);

    struct RowLabel
    {
        QString html;    // as built, with <font size='10'> for the address line
        QString plain;   // the same as plain text (the tile's upper text)
        QString tooltip; // the full address when it was cut, else empty
    };
    // The name (escaped) in bold, else the id text, else a bold "UNKNOWN";
    // then the address on a second line when there is one.
    static RowLabel BuildRowLabel(const QString &name, quint32 deviceId, const QString &address);

    // "<b>Energy</b>: 1.50 kWh<br/>"
    static QString EnergyText(double kWh);
    // "<b>Power</b>: 1234.00 W<br/><b>Stage:</b> BULK MPPT"
    static QString PowerStageText(double watts, const QString &stage);
    // The stage text of a charge-state value as the register table decodes it.
    static QString StageText(double chargeState);

    // The countdown figure: "m:ss" from 60 s up, two blanks and "ss" below.
    static QString CountdownText(int seconds);
    static inline const QString COUNTDOWN_PREFIX = QStringLiteral("Login Countdown: ");

    // What a state does to the row.
    enum class ViewButton { Show, Hide, Keep };
    struct StateEffect
    {
        QString iconStatus;
        bool keepText = false; // the state text stays as it was
        QString text;          // otherwise the new state text
        ViewButton viewButton = ViewButton::Keep;
        bool throb = false;
    };
    // `delayed` tells whether a waiting state came with a countdown.
    static StateEffect EffectOf(const QString &state, const QString &text, bool delayed = false);
};
