#pragma once

#include <QString>

#include <functional>

// How an export ended: the file and its size, or why it was not written.
struct ExportResult
{
    QString path;
    qint64 bytes = 0;
    QString error; // empty when the whole file was written

    bool ok() const { return error.isEmpty(); }
};

// The user's side of an export: asks where to save the file and hears how
// writing it ended. The logger's export stays free of widgets; the
// application hands it an implementation that shows the platform's save
// dialog and tells the user the outcome.
class ExportFileChooser
{
public:
    using Chosen = std::function<void(const QString &path)>;

    virtual ~ExportFileChooser() = default;

    // Shows a save dialog with `title`, proposing `proposedPath`. Calls
    // `chosen` with the path the user picked, at most once, later or at once;
    // a cancelled dialog never calls it.
    virtual void ChooseSaveFile(const QString &title, const QString &proposedPath, Chosen chosen) = 0;

    // The file chosen has been written, or could not be.
    virtual void ExportFinished(const ExportResult &) {}
};
