#pragma once

#include <QPointer>
#include <QWidget>

#include "modules/ExportFileChooser.h"

// The platform's save dialog for the data logger's export, window-modal over
// `parent`. It returns at once; the choice arrives when the user closes it.
class ExportSaveDialog : public ExportFileChooser
{
public:
    explicit ExportSaveDialog(QWidget *parent = nullptr) : _parent(parent) {}

    void ChooseSaveFile(const QString &title, const QString &proposedPath, Chosen chosen) override;

private:
    QPointer<QWidget> _parent;
};
