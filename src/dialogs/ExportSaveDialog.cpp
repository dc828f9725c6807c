#include "ExportSaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

void ExportSaveDialog::ChooseSaveFile(const QString &title, const QString &proposed, Chosen chosen)
{
    // A documents folder that does not exist would leave the dialog nowhere.
    const QFileInfo info(proposed);
    const QString proposedPath = info.dir().exists() ? proposed : QDir::home().filePath(info.fileName());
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

QString ExportSaveDialog::Message(const ExportResult &result)
{
    const QString path = QDir::toNativeSeparators(result.path);
    if (!result.ok())
        return NOT_WRITTEN.arg(path, result.error);
    return WRITTEN.arg(QLocale().formattedDataSize(result.bytes), path);
}

void ExportSaveDialog::ExportFinished(const ExportResult &result)
{
    auto *box = new QMessageBox(result.ok() ? QMessageBox::Information : QMessageBox::Warning,
                                QStringLiteral("Export"), Message(result), QMessageBox::Ok, _parent);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(_parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}
