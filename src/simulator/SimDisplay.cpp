#include "simulator/SimDisplay.h"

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

SimDisplay::SimDisplay()
{
    for (const QString &field : HELP_FIELDS)
        _panelTexts.append({field, {}, {}, SimAlign::Left, 1});
    _panelTexts.append({HELP_TITLE, {}, {}, SimAlign::Left, 1});
    // The overlay and the lamps are dark until a screen applies them.
    const QRectF lcd = SimPanelGeometry::lcdRect();
    _panelClips.append({OVERLAY, lcd, SimClipLook::Picture, 0, {}, 1});
    for (const QString &lamp : {RED_LAMP, YELLOW_LAMP, GREEN_LAMP, YELLOW_ON_LAMP})
        _panelClips.append({lamp, {}, SimClipLook::Picture, 0, {}, 1});
}

void SimDisplay::show(int artOwner, const SimScreenArt &art, bool fresh, quint64 &generations)
{
    if (!fresh && artOwner == _artOwner)
        return;
    const quint64 generation = ++generations;
    const QList<SimTextObject> oldTexts = fresh ? QList<SimTextObject>() : _texts;
    const QList<SimClipObject> oldClips = fresh ? QList<SimClipObject>() : _clips;
    const QHash<QString, SimKeyObject> oldKeys = fresh ? QHash<QString, SimKeyObject>() : _keys;

    _artOwner = artOwner;
    _keyMap = art.keys;
    _backdrop = art.backdrop;
    _texts.clear();
    _clips.clear();
    _keys.clear();

    for (const SimArtText &t : art.texts) {
        SimTextObject object{t.name, t.rect, t.text, t.align, generation};
        if (!t.name.isEmpty()) {
            for (const SimTextObject &old : oldTexts) {
                if (old.name == t.name)
                    object = old;
            }
        }
        _texts.append(object);
    }
    for (const SimArtClip &c : art.clips) {
        SimClipObject object{c.name, c.rect, c.look, c.alpha, c.picture, generation};
        if (!c.name.isEmpty()) {
            for (const SimClipObject &old : oldClips) {
                if (old.name == c.name)
                    object = old;
            }
        }
        _clips.append(object);
    }
    for (int k = 0; k < SimKeyMap::KEY_COUNT; ++k) {
        const QString name = _keyMap.instance(static_cast<SimKey>(k));
        if (name.isEmpty() || _keys.contains(name))
            continue;
        const auto old = oldKeys.constFind(name);
        _keys.insert(name, old != oldKeys.cend() ? *old : SimKeyObject{name, generation, {}});
    }
    text(HELP_TITLE)->text = art.helpTitle;
}

SimTextObject *SimDisplay::text(const QString &name)
{
    return const_cast<SimTextObject *>(std::as_const(*this).text(name));
}

const SimTextObject *SimDisplay::text(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const QList<SimTextObject> *list : {&_panelTexts, &_texts}) {
        for (const SimTextObject &object : *list) {
            if (object.name == name)
                return &object;
        }
    }
    return nullptr;
}

SimClipObject *SimDisplay::clip(const QString &name)
{
    return const_cast<SimClipObject *>(std::as_const(*this).clip(name));
}

const SimClipObject *SimDisplay::clip(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const QList<SimClipObject> *list : {&_panelClips, &_clips}) {
        for (const SimClipObject &object : *list) {
            if (object.name == name)
                return &object;
        }
    }
    return nullptr;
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
