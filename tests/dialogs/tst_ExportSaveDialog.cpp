#include <QtTest>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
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
    void tellsTheSizeOrTheReason();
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

void TestExportSaveDialog::tellsTheSizeOrTheReason()
{
    QWidget window;
    window.show();
    ExportSaveDialog chooser(&window);
    const ExportResult written{"/data/log.csv", 1536, {}};
    QCOMPARE(ExportSaveDialog::Message(written),
             QString("Exported %1 to /data/log.csv.").arg(QLocale().formattedDataSize(1536)));
    const ExportResult failed{"/data/log.csv", 4096, "No space left on device"};
    QCOMPARE(ExportSaveDialog::Message(failed),
             QString("The export to /data/log.csv could not be written: No space left on device"));

    chooser.ExportFinished(failed);
    QMessageBox *box = window.findChild<QMessageBox *>();
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(), ExportSaveDialog::Message(failed));
    QCOMPARE(box->icon(), QMessageBox::Warning);
}

QTEST_MAIN(TestExportSaveDialog)
#include "tst_ExportSaveDialog.moc"
