#include "dialogs/FileDialogFit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// How much wider a combo box has to be for `text`, at its current width.
int shortfall(const QComboBox *combo, const QString &text)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    // The folder's icon beside it, a pixel of the field's own on each side
    // and one to spare.
    bool icons = false;
    for (int i = 0; i < combo->count() && !icons; ++i)
        icons = !combo->itemIcon(i).isNull();
    const int icon = icons ? combo->iconSize().width() + 4 : 0;
    return qMax(0, icon + combo->fontMetrics().horizontalAdvance(text) + 3 - room.width());
}

int shortfall(const QLineEdit *edit, const QString &text)
{
    // Its frame, the text's margins of two pixels a side and the cursor.
    const int room = edit->contentsRect().width() - 2 * 2 - edit->textMargins().left() - edit->textMargins().right()
        - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    return qMax(0, edit->fontMetrics().horizontalAdvance(text) + 2 - room);
}

} // namespace

void FitFileDialog(QFileDialog *dialog)
{
    // A platform's own dialog sizes itself; these fields are Qt's.
    if (!dialog)
        return;
    const QScreen *screen = dialog->screen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1 << 14;
    const QString folder = QDir::toNativeSeparators(dialog->directory().absolutePath());
    const QStringList chosen = dialog->selectedFiles();
    const QString file = chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).fileName();
    // Each pass lays the dialog out at its new width and measures again.
    for (int pass = 0; pass < 8; ++pass) {
        if (dialog->layout())
            dialog->layout()->activate();
        // The folder shows as its path once the dialog has read it.
        int more = 0;
        if (const auto *lookIn = dialog->findChild<QComboBox *>(QStringLiteral("lookInCombo")))
            more = qMax(more, shortfall(lookIn, folder));
        if (const auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            more = qMax(more, shortfall(name, file));
        const int width = qMin(widest, dialog->width() + more);
        if (more == 0 || width == dialog->width())
            break;
        // About the same centre.
        dialog->setGeometry(dialog->x() - (width - dialog->width()) / 2, dialog->y(), width, dialog->height());
    }
    // Inside the screen, frame included.
    if (screen) {
        const QRect available = screen->availableGeometry();
        const QRect frame = dialog->frameGeometry();
        const QPoint at(qBound(available.left(), frame.left(), qMax(available.left(), available.right() + 1 - frame.width())),
                        qBound(available.top(), frame.top(), qMax(available.top(), available.bottom() + 1 - frame.height())));
        if (at != frame.topLeft())
            dialog->move(at);
    }
}
