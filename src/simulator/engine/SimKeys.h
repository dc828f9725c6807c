#pragma once

#include <QString>

#include <array>
#include <optional>

// The nine keys of the panel.
enum class SimKey { Status, MainMenu, SoftLeft, SoftRight, ArrowLeft, ArrowRight, Up, Down, Enter };

// What a key reports: a click (pressed and released over the same key),
// a press, a release over the key, and the pointer leaving the key.
enum class SimInput { Click, Press, Release, Leave };

// Which placed instance stands for each panel key on a screen. A screen's
// keys are named by role word, the screen's tag and the kind suffix
// (`enter12_btn`, `up12_mc`); some screens take MAIN MENU and STATUS from
// another tag or use a name that several screens share.
class SimKeyMap
{
public:
    static constexpr int KEY_COUNT = 9;

    // Seven buttons and the up and down key clips of one tag.
    static SimKeyMap fromTag(const QString &tag);
    // Nine buttons: `upArrow<tag>_btn` and `bottomArrow<tag>_btn` stand for
    // up and down.
    static SimKeyMap nineButtons(const QString &tag);

    SimKeyMap &set(SimKey key, const QString &instance);
    // MAIN MENU and STATUS of another tag.
    SimKeyMap &menuAndStatusFrom(const QString &tag);
    // The location maps use `left<tag>_mc` and `right<tag>_mc` clips as arrows.
    SimKeyMap &arrowClips(const QString &tag);

    QString instance(SimKey key) const { return _instances[static_cast<int>(key)]; }
    std::optional<SimKey> keyOf(const QString &instance) const;

private:
    std::array<QString, KEY_COUNT> _instances;
};
