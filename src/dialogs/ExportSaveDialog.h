#pragma once

#include <QPointer>
#include <QWidget>

#include "modules/ExportFileChooser.h"

// The application's side of the data logger's export: the platform's save
// dialog, window-modal over `parent`, and a message with the written file's
// size or the reason it could not be written. It returns at once; the choice
// arrives when the user closes the dialog.
class ExportSaveDialog : public ExportFileChooser
{
public:
    static inline const QString WRITTEN = QStringLiteral("Exported %1 to %2.");
    static inline const QString NOT_WRITTEN = QStringLiteral("The export to %1 could not be written: %2");

    explicit ExportSaveDialog(QWidget *parent = nullptr) : _parent(parent) {}

    void ChooseSaveFile(const QString &title, const QString &proposedPath, Chosen chosen) override;
    void ExportFinished(const ExportResult &result) override;

    // The message for an outcome.
    static QString Message(const ExportResult &result);

private:
    QPointer<QWidget> _parent;
};
