#pragma once

#include "controls/menus/MonitorMenuClass.h"

class MenuTextArea;

// Three placeholder pages that each say "Coming Soon". It still asks for
// registers on every tick and ignores the answers.
class HelpMenu : public MonitorMenuClass
{
    Q_OBJECT
public:
    static constexpr uint SUBMENU_CONTENTS = 1;
    static constexpr uint SUBMENU_INDEX = 2;
    static constexpr uint SUBMENU_TUTORIAL = 3;

    static inline const QString CONTENTS_TEXT = QStringLiteral("<font size='20'><br/><b>Coming Soon</b></font> ");
    static inline const QString INDEX_TEXT = QStringLiteral("<font size='20'><b><br/>Coming Soon</b></font> ");
    static inline const QString TUTORIAL_TEXT = QStringLiteral("<font size='20'><b><br/>Coming Soon</b></font> ");

    explicit HelpMenu(QWidget *parent = nullptr);
    explicit HelpMenu(const ViewContext &context, QWidget *parent = nullptr);

    void SetDataValues(const QVariantList &values) override;
    // The register list of a page; Contents and any other number ask for none.
    static QList<uint> RequestFor(uint page);

    MenuTextArea *PageText(uint page) const;

protected:
    void createChildren() override;
    void resizeEvent(QResizeEvent *event) override;
    void handleTimerEvent() override;

private:
    void placeTexts();
};
