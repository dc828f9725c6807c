#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <span>

// The fixed shape of the simulator's timeline: 1,539 screens in ten scenes,
// the help-panel spans, which screens carry a script, and the label names
// that go-tos use. Screen numbers count over the whole timeline.
struct SimScene
{
    const char *name;
    int first;
    int last;
    int scrollBar; // index of its help-panel scroll bar, helpScrollBar0..9

    int size() const { return last - first + 1; }
    bool holds(int screen) const { return screen >= first && screen <= last; }
};

struct SimHelpSpan
{
    int first;
    int last;
    int scrollBar;
    const char *helpField; // the help text field its screens write

    bool holds(int screen) const { return screen >= first && screen <= last; }
};

struct SimLabelPlace
{
    const char *scene;
    const char *label;
    int screen;
};

class SimTimeline
{
public:
    static constexpr int FIRST_SCREEN = 1;
    static constexpr int LAST_SCREEN = 1539;
    static constexpr int SCENE_COUNT = 10;
    // Screens 1 and 3 and every screen from here on carry a script.
    static constexpr int FIRST_SCREEN_OF_TABLE = 130;
    static constexpr int TABLE_ENTRIES = 1412;
    static constexpr int SCRIPTED_SCREENS = 294;

    static std::span<const SimScene> scenes();
    static std::span<const SimHelpSpan> helpSpans();

    static bool isScreen(int screen) { return screen >= FIRST_SCREEN && screen <= LAST_SCREEN; }
    // Index into scenes() of the scene that holds the screen; -1 off the timeline.
    static int sceneIndexOf(int screen);
    static const SimScene *sceneOf(int screen);
    // The scene named by the exact text; nullptr for any other text.
    static const SimScene *sceneNamed(const QString &name);
    // The help-panel span of the screen; nullptr for the start-up screens and
    // the logo animation, which belong to none.
    static const SimHelpSpan *helpSpanOf(int screen);

    // Screens that run a script on arrival: 1, 3 and 130..1539.
    static bool hasScript(int screen);
    // The 294 screens whose scripts do more than the help-panel step.
    static const QList<int> &scriptedScreens();
    static bool isScripted(int screen);

    // Facts about the common shape of the scripted screens' scripts.
    static bool bindsMenuAndStatus(int screen);
    static bool stopsPlay(int screen);
    static bool appliesOverlay(int screen);
    static bool appliesLamps(int screen);
    static bool setsHelpText(int screen);
    // Screens on which the pointer leaving a held key ends the hold.
    static bool leaveEndsHold(int screen);

    // The label names that go-tos use in the scene (its vocabulary).
    static const QStringList &labelVocabulary(int sceneIndex);
    // Labels whose screens the timeline fixes, so that one screen group can go
    // to another's before it is built: those that lead from one scene into
    // another, those of the main-menu row and of the branches its items open,
    // and where start-up enters the logo animation.
    static std::span<const SimLabelPlace> fixedLabels();

    // `helpScrollBar0` to `helpScrollBar9`, one per scene.
    static QString scrollBarName(int index) { return QStringLiteral("helpScrollBar%1").arg(index); }

    // Parses "1, 3, 130-134" into the screen numbers it lists.
    static QList<int> parseScreens(const char *list);
};
