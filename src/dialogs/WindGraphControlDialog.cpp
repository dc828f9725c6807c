#include "dialogs/WindGraphControlDialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "controls/StatusPanel.h"
#include "controls/ThemeColor.h"
#include "controls/menus/config/ConfigMenuGroup.h"
#include "controls/menus/config/ConfigMenuLocal.h"
#include "controls/menus/config/ConfigStepper.h"
#include "controls/menus/OfflineArt.h"
#include "dialogs/ProfileFileDialog.h"
#include "utils/FileWriter.h"

namespace {

constexpr quint32 BACKGROUND = 0xE9ECEF;
constexpr quint32 TEXT = 0x1A1E24;
constexpr QRgb FIELD = 0xFFFFFF;
constexpr QRgb RAISED = 0xD3D8DE;
constexpr QRgb BORDER = 0x8A939C;
constexpr QRgb WARNING = 0xC81E1E;
constexpr int FONT_PX = 12;
constexpr int CLOSE_SIDE = 22;
constexpr qreal PLOT_CORNER = 8;

QList<uint> byteValues(const WindProfile::Row &row)
{
    QList<uint> list;
    for (int v : row)
        list.append(uint(v));
    return list;
}

QFont dialogFont(bool bold = false)
{
    QFont font;
    font.setPixelSize(FONT_PX);
    font.setBold(bold);
    return font;
}

// The pop-up's font and light fields, set on each control: the menu's style
// sheet keeps the dialog's own from reaching its children, which would take
// the dark panels' fields under the pop-up's dark text.
void dress(QWidget *control)
{
    control->setFont(dialogFont());
    QPalette p = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Base, QColor(off ? BACKGROUND : FIELD));
        p.setColor(group, QPalette::Button, QColor(RAISED));
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, QColor(off ? BORDER : TEXT));
    }
    control->setPalette(p);
}

} // namespace

// The graph: shows the dialog's canvas, which the dialog draws on.
class WindGraphPlot : public QWidget
{
public:
    explicit WindGraphPlot(WindGraphControlDialog *dialog)
        : QWidget(dialog), _dialog(dialog)
    {
        const QPoint o = WindGraphControlDialog::PlotOrigin();
        setFixedSize(WindGraphControlDialog::PLOT_WIDTH + 2 * o.x(), WindGraphControlDialog::PLOT_HEIGHT + 2 * o.y());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (_dialog->_canvas.isNull())
            return;
        QPainter p(this);
        p.drawImage(0, 0, _dialog->_canvas);
    }

private:
    WindGraphControlDialog *_dialog;
};

WindGraphControlDialog *WindGraphControlDialog::Open(ConfigMenuLocal *menu)
{
    if (!menu)
        return nullptr;
    auto *dialog = new WindGraphControlDialog(menu);
    QWidget *over = menu->statusPanel() ? static_cast<QWidget *>(menu->statusPanel()) : menu->window();
    const QPoint centre = over->mapToGlobal(over->rect().center());
    dialog->move(centre - QPoint(DIALOG_WIDTH / 2, DIALOG_HEIGHT / 2));
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

WindGraphControlDialog::WindGraphControlDialog(ConfigMenuLocal *menu)
    : MonitorMenuClass(menu->Context(), menu)
    , parentObject(menu)
    , _chooser(std::make_unique<ProfileFileDialog>(this))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(DIALOG_WIDTH, DIALOG_HEIGHT);
    setFont(dialogFont());
    setColor(BACKGROUND);
    setTextColor(TEXT);
    build();
    updateCommit();
}

WindGraphControlDialog::~WindGraphControlDialog() = default;

void WindGraphControlDialog::SetFileChooser(std::unique_ptr<ProfileFileChooser> chooser)
{
    if (chooser)
        _chooser = std::move(chooser);
}

void WindGraphControlDialog::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 8, 14, 8);
    column->setSpacing(4);

    auto *top = new QHBoxLayout;
    _title = new QLineEdit(ACTIVE_TITLE, this);
    dress(_title);
    top->addWidget(_title, 1);
    _close = new PictureButton(OfflineArt::CloseButton(CLOSE_SIDE, false), OfflineArt::CloseButton(CLOSE_SIDE, true),
                               this);
    _close->setFixedSize(CLOSE_SIDE, CLOSE_SIDE);
    _close->setToolTip(tr("Close"));
    _close->setAccessibleName(tr("Close"));
    connect(_close, &QAbstractButton::clicked, this, &WindGraphControlDialog::handleClose);
    top->addWidget(_close);
    column->addLayout(top);

    const auto addRow = [&](const QString &label, WindProfile::Axis axis) {
        auto *heading = new QLabel(label, this);
        heading->setFont(dialogFont(true));
        column->addWidget(heading);
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        const QList<QSpinBox *> steppers = buildRow(axis);
        for (QSpinBox *s : steppers)
            row->addWidget(s);
        column->addLayout(row);
        return steppers;
    };
    _aSliders = addRow(tr("X: Amps"), WindProfile::Axis::Amps);
    _vSliders = addRow(tr("Y: Volts"), WindProfile::Axis::Volts);
    // Point 0's amps move only with the change rule.
    _aSliders[0]->setEnabled(false);

    _graph = new WindGraphPlot(this);
    column->addWidget(_graph, 0, Qt::AlignHCenter);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &text, const QString &tip, void (WindGraphControlDialog::*handler)()) {
        auto *b = new QPushButton(text, this);
        dress(b);
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    _load = button(tr("Load"), tr("Load a Wind Profile from a file."), &WindGraphControlDialog::handleLoadButton);
    _save = button(tr("Save"), tr("Save the Wind Profile to a file."), &WindGraphControlDialog::handleSaveButton);
    _reload = button(tr("Reload"), tr("Reload the Wind Profile from the Vantrel."),
                     &WindGraphControlDialog::handleReloadButton);
    _commit = button(tr("Commit"), tr("Send this Wind Profile to the Vantrel."),
                     &WindGraphControlDialog::handleCommitButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    _warning = new QLabel(WARNING_TEXT, this);
    _warning->setFont(dialogFont(true));
    _warning->setStyleSheet(QStringLiteral("color: #%1;").arg(WARNING & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    _warning->hide();
    column->addWidget(_warning);

    _problem = new QLabel(this);
    _problem->setFont(dialogFont());
    _problem->setWordWrap(true);
    _problem->setStyleSheet(_warning->styleSheet());
    _problem->hide();
    column->addWidget(_problem);
    column->addStretch(1);
}

QList<QSpinBox *> WindGraphControlDialog::buildRow(WindProfile::Axis axis)
{
    QList<QSpinBox *> row;
    for (int k = 0; k < WindProfile::POINTS; ++k) {
        // A number typed past a point's range is refused with the bound, not
        // cut to its first digits.
        auto *s = new ConfigStepper(this);
        s->setAccessibleName((axis == WindProfile::Axis::Amps ? tr("Amps of point %1") : tr("Volts of point %1")).arg(k));
        connect(s->Signals(), &ConfigEntrySignals::refused, this, [this](const QString &why) { message(why); });
        dress(s);
        s->setRange(WindProfile::Minimum(axis, k), WindProfile::Maximum(axis, k));
        s->setSingleStep(1);
        // A typed number counts once taken, not digit by digit: "30" must
        // not first push the neighbours down to 3.
        s->setKeyboardTracking(false);
        s->setAlignment(Qt::AlignRight);
        // Sixteen abreast leave no room for step arrows beside three digits;
        // the wheel and the arrow keys still step.
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setMinimumWidth(0);
        s->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        s->installEventFilter(this);
        connect(s, &QSpinBox::valueChanged, this, [this, axis, k] {
            if (axis == WindProfile::Axis::Amps)
                horizontalLimtsCheck(k);
            else
                verticalLimtsCheck(k);
        });
        row.append(s);
    }
    return row;
}

// Colours.

bool WindGraphControlDialog::event(QEvent *e)
{
    const bool handled = MonitorMenuClass::event(e);
    // The Config menu gives its children its own text colour; this pop-up
    // keeps its own, readable on its background.
    if (e->type() == QEvent::PaletteChange && !_colouring
        && palette().color(QPalette::WindowText) != ThemeColor::ToQColor(TEXT)) {
        _colouring = true;
        setTextColor(TEXT);
        _colouring = false;
    }
    return handled;
}

// Reads.

void WindGraphControlDialog::handleTimerEvent()
{
    // One read at a time: an answer in a waiting state is always the one
    // awaited, even after Reload.
    if (!_read.expired())
        return;
    if (_state == STATE_PROCESS_VOLTS)
        sendRead(WindProfile::VOLTS_ADDRESS, STATE_WAITING_VOLTS);
    else if (_state == STATE_PROCESS_AMPS)
        sendRead(WindProfile::AMPS_ADDRESS, STATE_WAITING_AMPS);
}

void WindGraphControlDialog::sendRead(uint address, const QString &waiting)
{
    if (!parentObject)
        return;
    TransactionPtr t = generateFileReadRequest(this, WindProfile::DEVICE, WindProfile::POINTS, address);
    // Waiting before it goes: the answer may come within the dispatch.
    const QString before = _state;
    _read = t;
    _state = waiting;
    SendTransaction(t, parentObject);
    // Nobody took it (no device behind the menu): asked again next tick.
    if (!t->Taken() && _state == waiting)
        _state = before;
}

void WindGraphControlDialog::SetDataValues(const QVariantList &values)
{
    requestRedraw();
    const bool volts = _state == STATE_WAITING_VOLTS;
    if (!volts && _state != STATE_WAITING_AMPS)
        return;
    if (values.size() != WindProfile::POINTS) {
        // The sequence waits; Reload asks again.
        showProblem(tr("The Vantrel's wind curve was not read. Its reply held %1 values, not %2. "
                       "Press Reload to read it again.")
                        .arg(values.size())
                        .arg(WindProfile::POINTS));
        return;
    }
    WindProfile::Row row{};
    for (int k = 0; k < WindProfile::POINTS; ++k)
        row[k] = values[k].toInt();
    if (volts) {
        fill(_vSliders, row);
        _voltsKnown = true;
        _state = STATE_PROCESS_AMPS;
    } else {
        fill(_aSliders, row);
        _ampsKnown = true;
        _state = STATE_DONE;
    }
    updateCommit();
}

void WindGraphControlDialog::transactionComplete(const TransactionPtr &transaction)
{
    if (!transaction || !transaction->isError())
        return;
    const QString error = transaction->GetError().value_or(QString());
    if (transaction == _read.lock()) {
        showProblem(tr("The Vantrel's wind curve was not read. %1 Press Reload to read it again.").arg(error));
    } else if (transaction == _ampsWrite.lock() || transaction == _voltsWrite.lock()) {
        // The curve stays as the user left it, to be sent again.
        _warning->show();
        showProblem(tr("The wind profile was not written. %1 Press Commit to send it again.").arg(error));
    }
}

void WindGraphControlDialog::fill(QList<QSpinBox *> &row, const WindProfile::Row &values)
{
    // Held within each stepper's range, not reordered.
    _filling = true;
    for (int k = 0; k < WindProfile::POINTS; ++k)
        row[k]->setValue(values[k]);
    _filling = false;
}

// The change rule.

void WindGraphControlDialog::horizontalLimtsCheck(int point)
{
    limitsCheck(_aSliders, point);
}

void WindGraphControlDialog::verticalLimtsCheck(int point)
{
    limitsCheck(_vSliders, point);
}

void WindGraphControlDialog::limitsCheck(QList<QSpinBox *> &row, int point)
{
    if (_filling)
        return;
    WindProfile::Row values{};
    for (int k = 0; k < WindProfile::POINTS; ++k)
        values[k] = row[k]->value();
    WindProfile::KeepRising(values, point);
    fill(row, values);
    _title->setText(CUSTOM_TITLE);
    _warning->show();
    _adjPoint = quint32(point);
    requestRedraw();
}

WindProfile WindGraphControlDialog::Curve() const
{
    WindProfile curve;
    curve.title = _title->text();
    for (int k = 0; k < WindProfile::POINTS; ++k) {
        curve.amps[k] = _aSliders[k]->value();
        curve.volts[k] = _vSliders[k]->value();
    }
    return curve;
}

bool WindGraphControlDialog::takeTypedValues()
{
    // A number typed past its range, standing or refused as the press took
    // the focus, stops what would go out; one typed within it counts,
    // through the change rule.
    QStringList refused;
    for (QSpinBox *s : _aSliders + _vSliders)
        if (auto *entry = dynamic_cast<ConfigStepper *>(s))
            for (const QString &why : {entry->TypedRefusal(), entry->TakeRefusal()})
                if (!why.isEmpty())
                    refused.append(why);
    for (QSpinBox *s : _aSliders + _vSliders)
        ConfigMenuGroup::Stepper(s);
    if (refused.isEmpty())
        return true;
    message(refused.join(u'\n'), ConfigMenuGroup::NOTHING_WRITTEN);
    return false;
}

// Drawing.

bool WindGraphControlDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto *s = qobject_cast<QSpinBox *>(watched);
        int point = _aSliders.indexOf(s);
        if (point < 0)
            point = _vSliders.indexOf(s);
        if (point >= 0) {
            if (event->type() == QEvent::Enter)
                rollOverHandler(point);
            else
                rollOutHandler(point);
        }
    }
    return MonitorMenuClass::eventFilter(watched, event);
}

void WindGraphControlDialog::rollOverHandler(int point)
{
    _highlightPoint = quint32(point);
    scheduleDrawing();
}

void WindGraphControlDialog::rollOutHandler(int point)
{
    _lowlightPoint = quint32(point);
    _adjPoint = NO_POINT;
    scheduleDrawing();
}

void WindGraphControlDialog::requestRedraw()
{
    _fRenderGraph = true;
    scheduleDrawing();
}

void WindGraphControlDialog::scheduleDrawing()
{
    if (_drawPending)
        return;
    _drawPending = true;
    // One drawing pass for a burst of changes.
    QMetaObject::invokeMethod(this, &WindGraphControlDialog::updateDisplayList, Qt::QueuedConnection);
}

void WindGraphControlDialog::updateDisplayList()
{
    _drawPending = false;
    if (_fRenderGraph) {
        _fRenderGraph = false;
        renderGraph();
    }
    // Marks go on top of what is drawn, once there is a drawing.
    if (!_canvas.isNull()) {
        if (_highlightPoint != NO_POINT)
            drawMark(int(_highlightPoint), ADJUSTED_COLOR);
        if (_lowlightPoint != NO_POINT)
            drawMark(int(_lowlightPoint), POINT_COLOR);
    }
    _highlightPoint = NO_POINT;
    _lowlightPoint = NO_POINT;
    _graph->update();
}

void WindGraphControlDialog::renderGraph()
{
    if (_canvas.isNull())
        _canvas = QImage(_graph->size(), QImage::Format_ARGB32_Premultiplied);
    _canvas.fill(Qt::transparent);
    QPainter p(&_canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QPoint o = PlotOrigin();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(PLOT_BACKGROUND));
    p.drawRoundedRect(QRectF(o, QSizeF(PLOT_WIDTH, PLOT_HEIGHT)), PLOT_CORNER, PLOT_CORNER);

    const WindProfile curve = Curve();
    QPolygon line;
    for (int k = 0; k < WindProfile::POINTS; ++k)
        line.append(o + WindProfile::PlotPoint(curve, k, {PLOT_WIDTH, PLOT_HEIGHT}));
    p.setPen(QPen(QColor(LINE_COLOR), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    p.end();
    for (int k = 0; k < WindProfile::POINTS; ++k)
        drawMark(k, quint32(k) == _adjPoint ? ADJUSTED_COLOR : POINT_COLOR);
}

void WindGraphControlDialog::drawMark(int point, QRgb color)
{
    QPainter p(&_canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(color));
    const QPoint at = PlotOrigin() + WindProfile::PlotPoint(Curve(), point, {PLOT_WIDTH, PLOT_HEIGHT});
    p.drawEllipse(QPointF(at), MARK_RADIUS, MARK_RADIUS);
}

// Buttons.

void WindGraphControlDialog::updateCommit()
{
    // Never a curve nobody read or loaded.
    _commit->setEnabled(CurveKnown());
}

void WindGraphControlDialog::handleCommitButton()
{
    if (!takeTypedValues() || !CurveKnown() || !parentObject)
        return;
    const WindProfile curve = Curve();
    // Amps first, then volts, as the controller takes them.
    TransactionPtr amps =
        generateFileWriteRequest(this, WindProfile::DEVICE, WindProfile::AMPS_ADDRESS, byteValues(curve.amps));
    TransactionPtr volts =
        generateFileWriteRequest(this, WindProfile::DEVICE, WindProfile::VOLTS_ADDRESS, byteValues(curve.volts));
    _problem->hide();
    _warning->hide();
    // Known before they go: an answer may come within the dispatch.
    _ampsWrite = amps;
    _voltsWrite = volts;
    SendTransaction(amps, parentObject);
    SendTransaction(volts, parentObject);
    if (!amps->Taken() || !volts->Taken()) {
        _warning->show();
        showProblem(tr("The wind profile was not sent: the Vantrel is not connected. Press Commit to send it again."));
    }
}

void WindGraphControlDialog::handleReloadButton()
{
    _warning->hide();
    _problem->hide();
    _title->setText(ACTIVE_TITLE);
    _state = STATE_PROCESS_VOLTS;
}

void WindGraphControlDialog::handleLoadButton()
{
    const QPointer<WindGraphControlDialog> self(this);
    _chooser->ChooseOpenFile(LOAD_TITLE, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                             QStringLiteral(".csv (*.csv)"), [self](const QString &path) {
                                 if (self)
                                     self->selectHandler(path);
                             });
}

void WindGraphControlDialog::selectHandler(const QString &path)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuseFile(tr("%1 could not be opened: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        refuseFile(tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // The whole file is checked before anything changes.
    const WindProfileParsed parsed = WindProfile::Parse(bytes);
    if (!parsed.profile) {
        refuseFile(parsed.problem);
        return;
    }
    _title->setText(parsed.profile->title);
    fill(_aSliders, parsed.profile->amps);
    fill(_vSliders, parsed.profile->volts);
    _ampsKnown = _voltsKnown = true;
    updateCommit();
    _problem->hide();
    _warning->show();
    requestRedraw();
}

void WindGraphControlDialog::handleSaveButton()
{
    if (!takeTypedValues())
        return;
    const QString proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Data.csv"));
    const QPointer<WindGraphControlDialog> self(this);
    _chooser->ChooseSaveFile(SAVE_TITLE, proposed, [self](const QString &path) {
        if (self)
            self->handleSaveFileSelect(path);
    });
}

void WindGraphControlDialog::handleSaveFileSelect(const QString &chosen)
{
    if (chosen.isEmpty())
        return;
    QString path = chosen;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    // Written beside the old file and put in its place only when whole.
    QString error;
    if (!FileWriter::ReplaceFile(path, Curve().Text(), &error))
        message(error);
}

void WindGraphControlDialog::handleClose()
{
    close();
}

void WindGraphControlDialog::closeEvent(QCloseEvent *event)
{
    // Nothing more goes out; the dialog is deleted (WA_DeleteOnClose) and
    // answers still on their way find no target.
    _dataTimer->stop();
    event->accept();
}

// Messages.

void WindGraphControlDialog::showProblem(const QString &text)
{
    _problem->setText(text);
    _problem->show();
}

void WindGraphControlDialog::refuseFile(const QString &detail)
{
    message(FILE_PROBLEM_TEXT, detail);
}

void WindGraphControlDialog::message(const QString &text, const QString &detail)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

void WindGraphControlDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(QColor(BORDER), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
