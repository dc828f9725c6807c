#pragma once

#include <QString>

#include <functional>

// Asks the user where to save a file. The logger's export stays free of
// widgets; the application hands it an implementation that shows the
// platform's save dialog.
class ExportFileChooser
{
public:
    using Chosen = std::function<void(const QString &path)>;

    virtual ~ExportFileChooser() = default;

    // Shows a save dialog with `title`, proposing `proposedPath`. Calls
    // `chosen` with the path the user picked, at most once, later or at once;
    // a cancelled dialog never calls it.
    virtual void ChooseSaveFile(const QString &title, const QString &proposedPath, Chosen chosen) = 0;
};
