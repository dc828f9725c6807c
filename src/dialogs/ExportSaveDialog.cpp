#include "ExportSaveDialog.h"

#include <QFileDialog>

void ExportSaveDialog::ChooseSaveFile(const QString &title, const QString &proposedPath, Chosen chosen)
{
    auto *dialog = new QFileDialog(_parent, title, proposedPath);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->selectFile(proposedPath);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        chosen(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
    });
    dialog->open();
}
