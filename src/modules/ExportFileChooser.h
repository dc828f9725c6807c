#pragma once

#include <QString>

#include <functional>

#include "modules/VantrelDataLogger.h"

// The user's side of the data logger's export: asks where to save the file
// and writes it. The logger's export stays free of widgets; the application
// hands it an implementation that shows the platform's save dialog, writes
// on a worker thread with its progress shown and a cancel, and tells the
// user how it went.
class ExportFileChooser
{
public:
    using Chosen = std::function<void(const QString &path)>;
    // Writes the file; it reads nothing of the logger that asked, so it may
    // run on any thread.
    using Write = std::function<LogExportResult(const VantrelDataLogger::ExportProgress &progress)>;
    // How the write went, to be called on the thread the export began on.
    using Done = std::function<void(const LogExportResult &result)>;

    virtual ~ExportFileChooser() = default;

    // Shows a save dialog with `title`, proposing `proposedPath`. Calls
    // `chosen` with the path the user picked, at most once, later or at once;
    // a cancelled dialog calls it with an empty path or not at all.
    virtual void ChooseSaveFile(const QString &title, const QString &proposedPath, Chosen chosen) = 0;

    // Writes the chosen file `path` with `write` and then calls `done`. Here
    // at once, without progress.
    virtual void WriteChosen(const QString &path, Write write, Done done)
    {
        Q_UNUSED(path);
        done(write({}));
    }
};
