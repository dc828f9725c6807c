#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>

#include "simulator/engine/SimArt.h"
#include "simulator/engine/SimKeys.h"

// The objects on show: the panel-wide ones (lamps, backlight overlay, help
// fields and title) and those of the shown screen's art in their live state.
// Every screen object carries the generation in which it came into being,
// so a reference or a press taken on an earlier showing never reaches a
// later one.
struct SimTextObject : SimArtText
{
    quint64 generation = 0;
};

struct SimClipObject : SimArtClip
{
    quint64 generation = 0;
};

struct SimKeyObject
{
    QString name;
    quint64 generation = 0;
    QMap<SimInput, QStringList> handlers; // in binding order, each once
};

// The parts of the panel a change touches, so that a view repaints only them.
namespace SimChange {
enum : unsigned {
    Lcd = 1u << 0,    // the display: its art, texts, clips, backdrop and backlight overlay
    Lamps = 1u << 1,  // the four LED lamps
    Popups = 1u << 2, // data-saved popups coming or going
    Help = 1u << 3,   // the help panel: text, title, scroll bar
    Backdrop = 1u << 4, // the next frame of an animated backdrop, the rest of the display as it was
};
}

// The help panel's scroll bar of the current scene.
struct SimScrollBar
{
    int index = -1;             // helpScrollBar<index>; -1 off every scene
    QString helpField;          // the text field it scrolls
    int appliedAt = 0;          // screen whose span's settings it holds
    int applyCount = 0;         // how often settings were applied to this bar
    double position = 0;        // scroll offset, 0 at the top
};

// A data-saved popup: 38 steps of its own, over the panel.
struct SimPopup
{
    static constexpr int STEPS = 38;
    QPointF centre;
    int step = 0;               // steps taken so far
    double overlayAlpha = 0;    // its own backlight overlay
};

class SimDisplay
{
public:
    static const QString OVERLAY;
    static const QString RED_LAMP, YELLOW_LAMP, GREEN_LAMP, YELLOW_ON_LAMP;
    static const QString HELP_TITLE;
    static const QString DEFAULT_HELP_FIELD;
    static const QStringList HELP_FIELDS;

    SimDisplay();

    // Shows the art owned by screen `artOwner`. A fresh showing starts every
    // object and key from its placed state without bindings; otherwise (play
    // moving on to art of another screen) objects and keys of a name that the
    // new art shows too keep their state and bindings.
    void show(int artOwner, const SimScreenArt &art, bool fresh, quint64 &generations);
    int artOwner() const { return _artOwner; }
    const SimKeyMap &keyMap() const { return _keyMap; }
    SimBackdrop backdrop() const { return _backdrop; }

    SimTextObject *text(const QString &name);
    const SimTextObject *text(const QString &name) const;
    SimClipObject *clip(const QString &name);
    const SimClipObject *clip(const QString &name) const;
    SimKeyObject *key(const QString &name);
    const SimKeyObject *key(const QString &name) const;

    // Changes that note the part they touch, and only when they change
    // something.
    void setText(SimTextObject &object, const QString &text);
    void setAlpha(SimClipObject &clip, double alpha);
    void setRect(SimClipObject &clip, const QRectF &rect);
    void addPopup(const SimPopup &popup);
    void removeEndedPopups();
    void markChanged(unsigned parts) { _changes |= parts; }
    // The parts changed since the last call.
    unsigned takeChanges() { return std::exchange(_changes, 0u); }

    const QList<SimTextObject> &screenTexts() const { return _texts; }
    const QList<SimClipObject> &screenClips() const { return _clips; }
    const QList<SimClipObject> &panelClips() const { return _panelClips; }

    SimScrollBar scrollBar;
    QList<SimPopup> popups;

private:
    unsigned partOf(const SimClipObject &clip) const;
    unsigned partOf(const SimTextObject &text) const;

    unsigned _changes = 0;
    int _artOwner = 0;
    SimKeyMap _keyMap;
    SimBackdrop _backdrop = SimBackdrop::Lcd;
    QList<SimTextObject> _panelTexts; // help fields and title
    QList<SimClipObject> _panelClips; // overlay and lamps
    QList<SimTextObject> _texts;
    QList<SimClipObject> _clips;
    QHash<QString, SimKeyObject> _keys;
};
