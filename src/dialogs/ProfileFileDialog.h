#pragma once

#include <QPointer>
#include <QWidget>

#include "dialogs/ExportSaveDialog.h"
#include "modules/ExportFileChooser.h"

// Asks the user for a profile file to save to or to open. The wind curve
// editor takes the platform's dialogs unless it is handed another chooser.
class ProfileFileChooser : public ExportFileChooser
{
public:
    // Shows an open dialog with `title` in `directory`, listing the files
    // `nameFilter` matches. Calls `chosen` at most once, with the file picked
    // or, when cancelled, an empty path (or not at all).
    virtual void ChooseOpenFile(const QString &title, const QString &directory, const QString &nameFilter,
                                Chosen chosen) = 0;
};

// The platform's save and open dialogs, window-modal over `parent`. They
// return at once; the choice arrives when the user closes them.
class ProfileFileDialog : public ProfileFileChooser
{
public:
    explicit ProfileFileDialog(QWidget *parent = nullptr) : _parent(parent), _save(parent) {}

    void ChooseSaveFile(const QString &title, const QString &proposedPath, Chosen chosen) override;
    void ChooseOpenFile(const QString &title, const QString &directory, const QString &nameFilter,
                        Chosen chosen) override;

private:
    QPointer<QWidget> _parent;
    ExportSaveDialog _save;
};
