#include "dialogs/ProfileFileDialog.h"

#include <QFileDialog>

#include "dialogs/FileDialogFit.h"

void ProfileFileDialog::ChooseSaveFile(const QString &title, const QString &proposedPath, Chosen chosen)
{
    _save.ChooseSaveFile(title, proposedPath, std::move(chosen));
}

void ProfileFileDialog::ChooseOpenFile(const QString &title, const QString &directory, const QString &nameFilter,
                                       Chosen chosen)
{
    auto *dialog = new QFileDialog(_parent, title, directory, nameFilter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        chosen(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
    });
    dialog->open();
    FitFileDialog(dialog);
}
