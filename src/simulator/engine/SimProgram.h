#pragma once

#include <QHash>
#include <QMultiHash>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "simulator/engine/SimRegistry.h"
#include "simulator/engine/SimTimeline.h"

// The screens as built from the groups' registrations: the screen table,
// art, labels, handlers and routines, with every name checked. It never
// changes once built, so every simulator made with the same screens shares
// one (pictures, tables and the timeline are not copied per instance).
class SimProgram
{
public:
    struct Entry
    {
        const SimScreenDef *screen = nullptr; // nullptr on pass-through screens: the help-panel step only
        bool present = false;                 // the screen runs a script on arrival
        bool standIn = false;
    };

    // The screens of the screen groups, built once and shared.
    static std::shared_ptr<const SimProgram> standard();
    // Screens of the groups (or stand-ins only), with fixtures registered over them.
    static std::shared_ptr<const SimProgram> build(bool screenGroups, const std::function<void(SimRegistry &)> &extra);

    const Entry &entry(int screen) const { return _table[screen]; }
    int artOwner(int screen) const { return _artOwner[screen]; }
    const SimScreenArt &artOf(int owner) const;
    int tableEntries() const;

    const SimHandler *handler(const QString &name) const;
    const SimRoutine *routine(const QString &name) const;
    const QMap<QString, SimRoutine> &clipRoutines() const { return _clipRoutines; }

    // The screen a label marks in a scene (by index into the timeline's
    // scenes); 0 when the scene holds no such label.
    int labelScreen(int sceneIndex, const QString &label) const;
    QStringList labelsOf(int screen) const;
    // The screen a target names when the play head stands on `current`; 0
    // when it names none.
    int resolve(const SimTarget &target, int current) const;

    // Every fault found while building: the registry's and the checks'.
    const QStringList &problems() const { return _problems; }

private:
    SimProgram() = default;
    void assemble(SimRegistry &registry, const QList<int> &standIns);
    void placeLabel(int screen, const QString &label);
    void check(const SimRegistry &registry);
    void checkScreen(const SimScreenDef &screen);

    std::map<int, SimScreenDef> _screens;
    std::vector<Entry> _table; // indexed by screen number
    std::vector<int> _artOwner; // the screen whose art each screen shows
    QHash<int, SimScreenArt> _art;
    SimScreenArt _emptyArt;
    QHash<QString, SimHandler> _handlers;
    QHash<QString, SimRoutine> _routines;
    QMap<QString, SimRoutine> _clipRoutines;
    std::array<QHash<QString, int>, SimTimeline::SCENE_COUNT> _labels;
    QMultiHash<int, QString> _labelsByScreen;
    QStringList _problems;
};
