#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>

// The application's message boxes as a user sees them: top-level and shown.
namespace MessageBoxes {

inline QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes.append(box);
    return boxes;
}

inline QMessageBox *boxWithText(const QString &text)
{
    for (QMessageBox *box : openBoxes())
        if (box->text() == text)
            return box;
    return nullptr;
}

inline void closeBoxes()
{
    for (QMessageBox *box : openBoxes())
        box->close();
}

} // namespace MessageBoxes
