#include "simulator/engine/SimKeys.h"

SimKeyMap SimKeyMap::fromTag(const QString &tag)
{
    SimKeyMap map;
    map.set(SimKey::Status, QStringLiteral("status%1_btn").arg(tag))
        .set(SimKey::MainMenu, QStringLiteral("mainMenu%1_btn").arg(tag))
        .set(SimKey::SoftLeft, QStringLiteral("leftUp%1_btn").arg(tag))
        .set(SimKey::SoftRight, QStringLiteral("rightUp%1_btn").arg(tag))
        .set(SimKey::ArrowLeft, QStringLiteral("leftArrow%1_btn").arg(tag))
        .set(SimKey::ArrowRight, QStringLiteral("rightArrow%1_btn").arg(tag))
        .set(SimKey::Up, QStringLiteral("up%1_mc").arg(tag))
        .set(SimKey::Down, QStringLiteral("down%1_mc").arg(tag))
        .set(SimKey::Enter, QStringLiteral("enter%1_btn").arg(tag));
    return map;
}

SimKeyMap SimKeyMap::nineButtons(const QString &tag)
{
    SimKeyMap map = fromTag(tag);
    map.set(SimKey::Up, QStringLiteral("upArrow%1_btn").arg(tag))
        .set(SimKey::Down, QStringLiteral("bottomArrow%1_btn").arg(tag));
    return map;
}

SimKeyMap &SimKeyMap::set(SimKey key, const QString &instance)
{
    _instances[static_cast<int>(key)] = instance;
    return *this;
}

SimKeyMap &SimKeyMap::menuAndStatusFrom(const QString &tag)
{
    set(SimKey::Status, QStringLiteral("status%1_btn").arg(tag));
    return set(SimKey::MainMenu, QStringLiteral("mainMenu%1_btn").arg(tag));
}

SimKeyMap &SimKeyMap::arrowClips(const QString &tag)
{
    set(SimKey::ArrowLeft, QStringLiteral("left%1_mc").arg(tag));
    return set(SimKey::ArrowRight, QStringLiteral("right%1_mc").arg(tag));
}

std::optional<SimKey> SimKeyMap::keyOf(const QString &instance) const
{
    if (instance.isEmpty())
        return std::nullopt;
    for (int i = 0; i < KEY_COUNT; ++i) {
        if (_instances[i] == instance)
            return static_cast<SimKey>(i);
    }
    return std::nullopt;
}
