#include <QtTest>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <QTemporaryDir>

#include "dialogs/ExportSaveDialog.h"

// The logger's save dialog on the real widget: title, proposed file and the
// answer for an accepted and a cancelled dialog.
class TestExportSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void answersWithTheChosenFileOrNothing_data();
    void answersWithTheChosenFileOrNothing();
    void proposesTheHomeFolderWhenTheProposedOneIsMissing();
    void writtenOnAWorkerAndToldWithItsSize();
    void longExportShowsProgressAndCancels();
};

void TestExportSaveDialog::answersWithTheChosenFileOrNothing_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestExportSaveDialog::answersWithTheChosenFileOrNothing()
{
    QFETCH(bool, accept);
    QTemporaryDir tmp;
    QWidget window;
    window.show();
    ExportSaveDialog chooser(&window);
    const QString proposed = tmp.path() + "/Sat Jun 1 2024_Sun Jun 2 2024.csv";

    int answers = 0;
    QString answer = "unset";
    chooser.ChooseSaveFile("Export save file", proposed, [&](const QString &path) {
        ++answers;
        answer = path;
    });
    QCOMPARE(answers, 0); // returns before the user has chosen

    QFileDialog *dialog = window.findChild<QFileDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Export save file"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->selectedFiles(), QStringList{proposed});

    QPointer<QFileDialog> guard(dialog);
    if (accept)
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
    else
        dialog->reject();
    QCOMPARE(answers, 1);
    QCOMPARE(answer, accept ? proposed : QString());
    QTRY_VERIFY(guard.isNull()); // gone once closed
}

void TestExportSaveDialog::proposesTheHomeFolderWhenTheProposedOneIsMissing()
{
    QWidget window;
    window.show();
    ExportSaveDialog chooser(&window);
    chooser.ChooseSaveFile("Export save file", QDir::home().filePath("no such folder/Sat Jun 1 2024.csv"),
                           [](const QString &) {});
    QFileDialog *dialog = window.findChild<QFileDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->selectedFiles(), QStringList{QDir::home().filePath("Sat Jun 1 2024.csv")});
    dialog->reject();
}

namespace {
// Stands in for the logger's write: steps through `steps` buffers, a
// millisecond apart, until done or cancelled; every step is worth 1000 bytes.
ExportFileChooser::Write steppingWrite(int steps, std::atomic_int *reached = nullptr)
{
    return [steps, reached](const VantrelDataLogger::ExportProgress &progress) {
        LogExportResult result;
        for (int i = 1; i <= steps; ++i) {
            if (reached)
                *reached = i;
            QThread::msleep(1);
            if (!progress(i * 1000, double(i) / steps)) {
                result.cancelled = true;
                result.error = QStringLiteral("cancelled");
                result.bytesWritten = i * 1000;
                return result;
            }
        }
        result.ok = true;
        result.bytesWritten = steps * 1000;
        return result;
    };
}

QMessageBox *shownBox(QWidget &window)
{
    for (QMessageBox *box : window.findChildren<QMessageBox *>())
        if (box->isVisible())
            return box;
    return nullptr;
}
} // namespace

void TestExportSaveDialog::writtenOnAWorkerAndToldWithItsSize()
{
    QWidget window;
    window.show();
    ExportSaveDialog chooser(&window);
    std::optional<LogExportResult> done;
    chooser.WriteChosen("/data/log.csv", steppingWrite(3), [&](const LogExportResult &r) { done = r; });
    // Returns before the file is written.
    QVERIFY(!done);
    QTRY_VERIFY(done);
    QVERIFY(done->ok);
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = shownBox(window)));
    QCOMPARE(box->text(), ExportSaveDialog::Message("/data/log.csv", 3000));
    QCOMPARE(box->text(), QString("Exported %1 to /data/log.csv.").arg(QLocale().formattedDataSize(3000)));
    // The progress window is gone with the job.
    QVERIFY(window.findChildren<QProgressDialog *>().isEmpty());
}

void TestExportSaveDialog::longExportShowsProgressAndCancels()
{
    QWidget window;
    window.show();
    ExportSaveDialog chooser(&window);
    std::atomic_int reached{0};
    std::optional<LogExportResult> done;
    chooser.WriteChosen("/data/long.csv", steppingWrite(1000000, &reached), [&](const LogExportResult &r) { done = r; });

    // The window goes on taking events while the export runs; its progress
    // window comes up with a cancel and climbs.
    QProgressDialog *progress = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((progress = window.findChild<QProgressDialog *>()) && progress->isVisible(), 5000);
    QVERIFY(!progress->isModal());
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 5000);
    QVERIFY(progress->labelText().startsWith("Exporting to /data/long.csv: "));
    QPushButton *cancel = nullptr;
    for (QPushButton *b : progress->findChildren<QPushButton *>())
        if (b->text() == ExportSaveDialog::CANCEL)
            cancel = b;
    QVERIFY(cancel);
    cancel->click();

    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    QVERIFY(done->cancelled);
    QVERIFY(reached < 1000000);
    // Cancelled: nothing to tell, and the progress window is gone.
    QTest::qWait(50);
    QVERIFY(!shownBox(window));
    QVERIFY(window.findChildren<QProgressDialog *>().isEmpty());
}

QTEST_MAIN(TestExportSaveDialog)
#include "tst_ExportSaveDialog.moc"
