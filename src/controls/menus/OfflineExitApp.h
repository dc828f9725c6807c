#pragma once

#include "controls/menus/OfflineMenuClass.h"

class QLabel;

// "Exit App": making it raises the root's closing flag, and the root saves
// the settings and ends on its next poll tick. The dialog only says so;
// closing it cancels nothing.
class OfflineExitApp : public OfflineMenuClass
{
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Exit App");
    static inline const QString MESSAGE = QStringLiteral("<b>Saving Data...... Closing Application... </b>");
    static constexpr int MESSAGE_POINTS = 40; // not scaled

    // `closing` is the root's closing flag; it is set here and now.
    explicit OfflineExitApp(bool &closing, const ViewContext &context = ViewContext(), QWidget *parent = nullptr);

private:
    QLabel *_message;
};
