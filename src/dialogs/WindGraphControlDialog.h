#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

#include "controls/menus/MonitorMenuClass.h"
#include "modules/WindProfile.h"

class ConfigMenuLocal;
class ProfileFileChooser;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class PictureButton;

// The wind power-curve editor: a modal pop-up that reads the controller's
// sixteen-point wind curve from device file 4, shows it as a graph and as a
// row of amps and a row of volts steppers, keeps both rows rising while the
// user edits them, saves and loads profile files and writes the curve back.
//
// Its refresh timer drives the reads, volts first, one at a time; every
// transaction goes up from the Config menu that opened it, so it reaches the
// root like the menu's own, and names the dialog as its target. Closing the
// dialog deletes it: what it had queued still goes out, but no answer finds
// it. Writes that the controller refuses or leaves unanswered are shown, and
// the curve stays in the steppers to be sent again.
class WindGraphControlDialog : public MonitorMenuClass
{
    Q_OBJECT

public:
    static inline const QString STATE_PROCESS_VOLTS = QStringLiteral("STATE_PROCESS_VOLTS");
    static inline const QString STATE_WAITING_VOLTS = QStringLiteral("STATE_WAITING_VOLTS");
    static inline const QString STATE_PROCESS_AMPS = QStringLiteral("STATE_PROCESS_AMPS");
    static inline const QString STATE_WAITING_AMPS = QStringLiteral("STATE_WAITING_AMPS");
    static inline const QString STATE_DONE = QStringLiteral("STATE_DONE");

    static constexpr int DIALOG_WIDTH = 780;
    static constexpr int DIALOG_HEIGHT = 480;
    static constexpr int PLOT_WIDTH = 740;
    static constexpr int PLOT_HEIGHT = 260;
    static constexpr int MARK_RADIUS = 5;
    // "None" for a point.
    static constexpr quint32 NO_POINT = 0xFFFFFFFFu;

    static inline const QString ACTIVE_TITLE = QStringLiteral("Current Active Profile on Vantrel");
    static inline const QString CUSTOM_TITLE = QStringLiteral("Custom");
    static inline const QString WARNING_TEXT =
        QStringLiteral("You must press commit in order to activate this wind profile.");
    static inline const QString FILE_PROBLEM_TEXT = QStringLiteral(
        "There is a problem with the file. It must be a comma-separated file with 16 volt values and 16 amp values.");
    static inline const QString SAVE_TITLE = QStringLiteral("Save File:");
    static inline const QString LOAD_TITLE = QStringLiteral("Load File:");

    static constexpr QRgb PLOT_BACKGROUND = 0xF4F6F8;
    static constexpr QRgb LINE_COLOR = 0x404850;
    static constexpr QRgb POINT_COLOR = 0x1FA83A;
    static constexpr QRgb ADJUSTED_COLOR = 0xE02020;

    // Opens a new editor for the menu's device, modal, centred over the
    // device's status panel (or the menu's window).
    static WindGraphControlDialog *Open(ConfigMenuLocal *menu);

    explicit WindGraphControlDialog(ConfigMenuLocal *menu);
    ~WindGraphControlDialog() override;

    // The Config menu that opened the dialog; every transaction goes up from it.
    QPointer<ConfigMenuLocal> parentObject;

    // The save and open dialogs (the platform's unless replaced).
    void SetFileChooser(std::unique_ptr<ProfileFileChooser> chooser);

    void SetDataValues(const QVariantList &values) override;
    void transactionComplete(const TransactionPtr &transaction) override;

    void handleCommitButton();
    void handleReloadButton();
    void handleLoadButton();
    void selectHandler(const QString &path);
    void handleSaveButton();
    void handleSaveFileSelect(const QString &path);
    void handleClose();

    const QString &state() const { return _state; }
    // The curve as the steppers hold it, with the title.
    WindProfile Curve() const;
    quint32 AdjustedPoint() const { return _adjPoint; }
    // Whether the commit can go out: both rows came from the controller or a file.
    bool CurveKnown() const { return _ampsKnown && _voltsKnown; }

    QLineEdit *TitleField() const { return _title; }
    QSpinBox *AmpsStepper(int point) const { return _aSliders.value(point); }
    QSpinBox *VoltsStepper(int point) const { return _vSliders.value(point); }
    QWidget *Graph() const { return _graph; }
    // The plot area's top left corner in the graph widget.
    static QPoint PlotOrigin() { return {MARK_RADIUS + 1, MARK_RADIUS + 1}; }
    QPushButton *LoadButton() const { return _load; }
    QPushButton *SaveButton() const { return _save; }
    QPushButton *ReloadButton() const { return _reload; }
    QPushButton *CommitButton() const { return _commit; }
    PictureButton *CloseButton() const { return _close; }
    QLabel *Warning() const { return _warning; }
    // Why the last read or commit failed; empty while nothing did.
    QLabel *Problem() const { return _problem; }

protected:
    void handleTimerEvent() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
    QList<QSpinBox *> buildRow(WindProfile::Axis axis);
    void horizontalLimtsCheck(int point);
    void verticalLimtsCheck(int point);
    void limitsCheck(QList<QSpinBox *> &row, int point);
    bool takeTypedValues();
    void rollOverHandler(int point);
    void rollOutHandler(int point);
    void requestRedraw();
    void scheduleDrawing();
    void updateDisplayList();
    void renderGraph();
    void drawMark(int point, QRgb color);
    void fill(QList<QSpinBox *> &row, const WindProfile::Row &values);
    void sendRead(uint address, const QString &waiting);
    void showProblem(const QString &text);
    void refuseFile(const QString &detail);
    void message(const QString &text, const QString &detail = {});
    void updateCommit();

    QString _state = STATE_PROCESS_VOLTS;
    QList<QSpinBox *> _aSliders;
    QList<QSpinBox *> _vSliders;
    quint32 _adjPoint = NO_POINT;
    quint32 _highlightPoint = NO_POINT;
    quint32 _lowlightPoint = NO_POINT;
    bool _fRenderGraph = false;
    bool _drawPending = false;
    bool _filling = false;
    bool _colouring = false;
    bool _ampsKnown = false;
    bool _voltsKnown = false;

    // The read on its way: no other goes out until it is answered.
    std::weak_ptr<Transaction> _read;
    // The last commit's two writes.
    std::weak_ptr<Transaction> _ampsWrite;
    std::weak_ptr<Transaction> _voltsWrite;

    // The plot, kept between drawing passes: point marks go on top of it.
    QImage _canvas;
    std::unique_ptr<ProfileFileChooser> _chooser;

    QLineEdit *_title = nullptr;
    PictureButton *_close = nullptr;
    QWidget *_graph = nullptr;
    QPushButton *_load = nullptr;
    QPushButton *_save = nullptr;
    QPushButton *_reload = nullptr;
    QPushButton *_commit = nullptr;
    QLabel *_warning = nullptr;
    QLabel *_problem = nullptr;

    friend class WindGraphPlot;
};
