#pragma once

class QFileDialog;

// Widens a file dialog that was just shown, within its screen, until the
// folder it shows and the file name it proposes stand whole in their fields
// in the dialog's font, and keeps it on the screen.
void FitFileDialog(QFileDialog *dialog);
