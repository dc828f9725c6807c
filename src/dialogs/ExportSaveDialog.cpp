#include "ExportSaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>

#include "dialogs/FileDialogFit.h"
#include "modules/LogExportJob.h"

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
    FitFileDialog(dialog);
}

QString ExportSaveDialog::Message(const QString &path, qint64 bytes)
{
    return WRITTEN.arg(QLocale().formattedDataSize(bytes), QDir::toNativeSeparators(path));
}

void ExportSaveDialog::WriteChosen(const QString &path, Write write, Done done)
{
    auto *job = new LogExportJob(path, std::move(write), _parent);
    const QString shownPath = QDir::toNativeSeparators(path);
    // Not modal: the devices go on being shown, and a long export may run
    // while the user looks at them.
    auto *progress = new QProgressDialog(WRITING.arg(shownPath, QLocale().formattedDataSize(0)), CANCEL, 0,
                                         PROGRESS_STEPS, _parent);
    progress->setWindowTitle(QStringLiteral("Export"));
    progress->setWindowModality(Qt::NonModal);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // A short export comes and goes without a window flashing up.
    progress->setMinimumDuration(400);
    progress->setValue(0);
    QObject::connect(progress, &QProgressDialog::canceled, job, &LogExportJob::Cancel);
    QObject::connect(job, &LogExportJob::progressed, progress, [progress, shownPath](qint64 bytes, double share) {
        progress->setLabelText(WRITING.arg(shownPath, QLocale().formattedDataSize(bytes)));
        progress->setValue(qBound(0, qRound(share * PROGRESS_STEPS), PROGRESS_STEPS - 1));
    });
    const QPointer<QWidget> parent = _parent;
    QObject::connect(job, &LogExportJob::finished, job, [job, progress, parent, path, done](const LogExportResult &r) {
        delete progress;
        job->deleteLater();
        done(r);
        if (!r.ok)
            return;
        auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Export"), Message(path, r.bytesWritten),
                                    QMessageBox::Ok, parent);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        box->open();
    });
    job->Start();
}
