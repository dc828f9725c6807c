#pragma once

#include <QAbstractButton>
#include <QColorDialog>
#include <QPointer>

#include "controls/menus/config/ConfigPage.h"

class ConfigCommitButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A swatch of the colour it holds; a click opens a colour dialog, and a
// colour chosen there becomes its colour.
class ConfigColorPicker : public QAbstractButton
{
    Q_OBJECT

public:
    // A swatch `side` pixels high, twice as wide.
    explicit ConfigColorPicker(int side, QWidget *parent = nullptr);

    quint32 color() const { return _color; }
    void setColor(quint32 rgb);
    QColorDialog *dialog() const { return _dialog; }

    QSize sizeHint() const override;

signals:
    void colorChosen(quint32 rgb);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openDialog();

    quint32 _color = 0;
    int _side;
    QPointer<QColorDialog> _dialog;
};

// The Config menu's first page: the application's own settings (theme
// colour, update checks, auto-detection, logging) and the controller's
// unlock code. The lock never disables it.
//
// The unlock code is the unit's serial number. A commit writes it to
// registers 20492 (high half) and 20493; an empty field writes nothing, and
// a number that does not fit 32 bits is refused (it would unlock as another
// code). The code is remembered for the device, and so reaches the desktop
// secret store with the settings, only once a reply after its write shows
// the controller unlocked: a wrong code never replaces a good one.
class ConfigPageSettings : public ConfigPage
{
    Q_OBJECT

public:
    static inline const QString LOGGING_MESSAGE = QStringLiteral(
        "At the moment, logging will only take place while this application is running. If you close the "
        "application then you will have gaps in your data.");
    static inline const QString UNLOCK_TOOLTIP =
        QStringLiteral("This is the serial number of the unit. It is on the unit's label and on the unit's box.");
    static inline const QString UNLOCK_COMMIT_TOOLTIP =
        QStringLiteral("Change or enter the Vantrel Unlock Code (Serial Number)");
    static inline const QString CODE_TOO_LARGE = QStringLiteral(
        "This unlock code is too large: unlock codes go up to 4294967295. Check the serial number on the unit's "
        "label.");
    static inline const QString CODE_NOT_DIGITS = QStringLiteral("An unlock code has digits only.");
    static constexpr quint64 LARGEST_CODE = 0xFFFFFFFFu;

    ConfigPageSettings(ConfigMenuLocal *menu, QWidget *parent);

    // The frame's side.
    // The device's saved code into the field, when the device is listed and
    // its code is known; otherwise the field keeps what it holds.
    void FillSavedCode();
    // Sends the field's code without a click (a locked controller's first
    // Settings reply); an empty or unusable field sends nothing.
    void ResendCode();
    // A reply showed the lock bit.
    void LockStateSeen(bool locked);
    void ShowUpgradeTooltip();
    void TransactionComplete(const TransactionPtr &transaction) override;

    // Whether the field's text can be sent, and if not why (empty: nothing
    // to send).
    static std::optional<quint32> ParseCode(const QString &text, QString *why = nullptr);

    ConfigColorPicker *ThemeColorPicker() const { return _themeColor; }
    QComboBox *UpdateFrequency() const { return _updateFrequency; }
    QPushButton *UpdateNow() const { return _updateNow; }
    QCheckBox *AutoDetect() const { return _autoDetect; }
    QCheckBox *LogEnabled() const { return _logEnabled; }
    QLabel *PassLabel() const { return _vantrelPassLabel; }
    QLineEdit *PassField() const { return _vantrelPass; }
    ConfigCommitButton *PassCommit() const { return _vantrelPassCommit; }
    // A code written, waiting for the controller to show itself unlocked.
    bool CodePending() const { return !_pendingCode.isEmpty(); }

private:
    void handleColorChange(quint32 rgb);
    void handleCbUpdateFreqChange(int index);
    void handleChAutoDetect(bool checked);
    void handleChLogEnabled(bool checked);
    void handlePasswordChange();
    void sendCode(const QString &code, bool tellUser);

    ConfigColorPicker *_themeColor = nullptr;
    QComboBox *_updateFrequency = nullptr;
    QPushButton *_updateNow = nullptr;
    QCheckBox *_autoDetect = nullptr;
    QCheckBox *_logEnabled = nullptr;
    QLabel *_vantrelPassLabel = nullptr;
    QLineEdit *_vantrelPass = nullptr;
    ConfigCommitButton *_vantrelPassCommit = nullptr;

    // The last code written and whether its write was answered.
    QString _pendingCode;
    quint32 _pendingDevice = 0;
    std::weak_ptr<Transaction> _pendingWrite;
    bool _pendingAnswered = false;
};
