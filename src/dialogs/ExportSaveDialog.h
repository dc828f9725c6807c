#pragma once

#include <QPointer>
#include <QWidget>

#include "modules/ExportFileChooser.h"

class LogExportJob;
class QProgressDialog;

// The application's side of the data logger's export: the platform's save
// dialog, window-modal over `parent`; the file written on a worker thread
// while a progress window, which does not hold up the application, shows how
// far it got and offers a cancel; and a message with the written file's
// size. Why an export could not be written the logger reports itself.
class ExportSaveDialog : public ExportFileChooser
{
public:
    static inline const QString WRITTEN = QStringLiteral("Exported %1 to %2.");
    static inline const QString WRITING = QStringLiteral("Exporting to %1: %2 written");
    static inline const QString CANCEL = QStringLiteral("Cancel");
    // Steps of the progress bar.
    static constexpr int PROGRESS_STEPS = 1000;

    explicit ExportSaveDialog(QWidget *parent = nullptr) : _parent(parent) {}

    void ChooseSaveFile(const QString &title, const QString &proposedPath, Chosen chosen) override;
    void WriteChosen(const QString &path, Write write, Done done) override;

    // The message for an export written whole.
    static QString Message(const QString &path, qint64 bytes);

private:
    QPointer<QWidget> _parent;
};
