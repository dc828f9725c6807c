#include "simulator/engine/SimDisplay.h"

#include <cmath>

const QString SimDisplay::OVERLAY = QStringLiteral("greenScreen_mc");
const QString SimDisplay::RED_LAMP = QStringLiteral("redLight_mc");
const QString SimDisplay::YELLOW_LAMP = QStringLiteral("yellowLight_mc");
const QString SimDisplay::GREEN_LAMP = QStringLiteral("greenLight_mc");
const QString SimDisplay::YELLOW_ON_LAMP = QStringLiteral("yellowLightOn_mc");
const QString SimDisplay::HELP_TITLE = QStringLiteral("helpScreenTitle_txt");
const QString SimDisplay::DEFAULT_HELP_FIELD = QStringLiteral("note_txt");
const QStringList SimDisplay::HELP_FIELDS = {
    QStringLiteral("note_txt"),  QStringLiteral("note1_txt"), QStringLiteral("note2_txt"),
    QStringLiteral("note3_txt"), QStringLiteral("note4_txt"), QStringLiteral("note5_txt"),
    QStringLiteral("note6_txt"), QStringLiteral("note8_txt"), QStringLiteral("note9_txt"),
    QStringLiteral("note11_txt"),
};

namespace {

// The objects of the art in their placed state; those of a name that the
// screen before showed too keep their live state.
template <class Object, class Placed>
QList<Object> placeObjects(const QList<Placed> &placed, const QList<Object> &before, quint64 generation)
{
    QList<Object> objects;
    for (const Placed &item : placed) {
        Object object{item, generation};
        if (!item.name.isEmpty()) {
            for (const Object &old : before) {
                if (old.name == item.name)
                    object = old;
            }
        }
        objects.append(object);
    }
    return objects;
}

// An object by name: the panel's own first, then the shown screen's.
template <class Object>
const Object *findObject(const QString &name, const QList<Object> &panel, const QList<Object> &screen)
{
    if (name.isEmpty())
        return nullptr;
    for (const QList<Object> *list : {&panel, &screen}) {
        for (const Object &object : *list) {
            if (object.name == name)
                return &object;
        }
    }
    return nullptr;
}

} // namespace

SimDisplay::SimDisplay()
{
    for (const QString &field : HELP_FIELDS)
        _panelTexts.append({{field, {}, {}, SimAlign::Left}, 1});
    _panelTexts.append({{HELP_TITLE, {}, {}, SimAlign::Left}, 1});
    // The overlay and the lamps are dark until a screen applies them.
    _panelClips.append({{OVERLAY, SimPanelGeometry::lcdRect(), SimClipLook::Picture, 0, {}, {}}, 1});
    for (const QString &lamp : {RED_LAMP, YELLOW_LAMP, GREEN_LAMP, YELLOW_ON_LAMP})
        _panelClips.append({{lamp, {}, SimClipLook::Picture, 0, {}, {}}, 1});
}

void SimDisplay::show(int artOwner, const SimScreenArt &art, bool fresh, quint64 &generations)
{
    if (!fresh && artOwner == _artOwner)
        return;
    _changes |= SimChange::Lcd;
    const quint64 generation = ++generations;
    const QHash<QString, SimKeyObject> oldKeys = fresh ? QHash<QString, SimKeyObject>() : _keys;
    _artOwner = artOwner;
    _keyMap = art.keys;
    _backdrop = art.backdrop;
    _texts = placeObjects(art.texts, fresh ? QList<SimTextObject>() : _texts, generation);
    _clips = placeObjects(art.clips, fresh ? QList<SimClipObject>() : _clips, generation);
    _keys.clear();
    for (int k = 0; k < SimKeyMap::KEY_COUNT; ++k) {
        const QString name = _keyMap.instance(static_cast<SimKey>(k));
        if (name.isEmpty() || _keys.contains(name))
            continue;
        const auto old = oldKeys.constFind(name);
        _keys.insert(name, old != oldKeys.cend() ? *old : SimKeyObject{name, generation, {}});
    }
    setText(*text(HELP_TITLE), art.helpTitle);
}

unsigned SimDisplay::partOf(const SimClipObject &clip) const
{
    for (const SimClipObject &panel : _panelClips) {
        if (&panel == &clip)
            return clip.name == OVERLAY ? SimChange::Lcd : SimChange::Lamps;
    }
    return SimChange::Lcd;
}

unsigned SimDisplay::partOf(const SimTextObject &text) const
{
    for (const SimTextObject &panel : _panelTexts) {
        if (&panel == &text)
            return SimChange::Help;
    }
    return SimChange::Lcd;
}

void SimDisplay::setText(SimTextObject &object, const QString &text)
{
    if (object.text == text)
        return;
    object.text = text;
    _changes |= partOf(object);
}

void SimDisplay::setAlpha(SimClipObject &clip, double alpha)
{
    if (clip.alpha == alpha || (std::isnan(clip.alpha) && std::isnan(alpha)))
        return;
    clip.alpha = alpha;
    _changes |= partOf(clip);
}

void SimDisplay::setRect(SimClipObject &clip, const QRectF &rect)
{
    if (clip.rect == rect)
        return;
    clip.rect = rect;
    _changes |= partOf(clip);
}

void SimDisplay::addPopup(const SimPopup &popup)
{
    popups.append(popup);
    _changes |= SimChange::Popups;
}

void SimDisplay::removeEndedPopups()
{
    if (popups.removeIf([](const SimPopup &p) { return p.step >= SimPopup::STEPS; }) > 0)
        _changes |= SimChange::Popups;
}

SimTextObject *SimDisplay::text(const QString &name)
{
    return const_cast<SimTextObject *>(std::as_const(*this).text(name));
}

const SimTextObject *SimDisplay::text(const QString &name) const
{
    return findObject(name, _panelTexts, _texts);
}

SimClipObject *SimDisplay::clip(const QString &name)
{
    return const_cast<SimClipObject *>(std::as_const(*this).clip(name));
}

const SimClipObject *SimDisplay::clip(const QString &name) const
{
    return findObject(name, _panelClips, _clips);
}

SimKeyObject *SimDisplay::key(const QString &name)
{
    const auto it = _keys.find(name);
    return it == _keys.end() ? nullptr : &*it;
}

const SimKeyObject *SimDisplay::key(const QString &name) const
{
    const auto it = _keys.constFind(name);
    return it == _keys.cend() ? nullptr : &*it;
}
