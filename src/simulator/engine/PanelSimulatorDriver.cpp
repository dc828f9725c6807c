#include "simulator/engine/PanelSimulatorDriver.h"

#include <cmath>

PanelSimulator::Options PanelSimulatorDriver::manual(bool screenGroups,
                                                     std::function<void(SimRegistry &)> extraScreens)
{
    PanelSimulator::Options options;
    options.runByItself = false;
    options.screenGroups = screenGroups;
    options.extraScreens = std::move(extraScreens);
    return options;
}

PanelSimulatorDriver::PanelSimulatorDriver()
    : PanelSimulatorDriver(manual())
{
}

PanelSimulatorDriver::PanelSimulatorDriver(PanelSimulator::Options options)
{
    if (!options.clock)
        options.clock = [this] { return _now; };
    _sim = std::make_unique<PanelSimulator>(std::move(options));
}

void PanelSimulatorDriver::tick(int refreshes)
{
    for (int i = 0; i < refreshes; ++i)
        _sim->refresh();
}

void PanelSimulatorDriver::advanceMs(double ms)
{
    const double end = _sim->clockMs() + ms;
    while (_sim->clockMs() < end)
        _sim->refresh();
}

bool PanelSimulatorDriver::runUntilStopped(int limit)
{
    for (int i = 0; i < limit && _sim->isPlaying(); ++i)
        _sim->refresh();
    return !_sim->isPlaying();
}

bool PanelSimulatorDriver::goTo(int number, const QString &scene)
{
    const bool moved = _sim->goToAndStop(number, scene);
    _sim->runPendingArrivals();
    return moved;
}

bool PanelSimulatorDriver::goTo(const QString &label, const QString &scene)
{
    const bool moved = _sim->goToAndStop(label, scene);
    _sim->runPendingArrivals();
    return moved;
}

bool PanelSimulatorDriver::playFrom(int number, const QString &scene)
{
    const bool moved = _sim->goToAndPlay(number, scene);
    _sim->runPendingArrivals();
    return moved;
}

bool PanelSimulatorDriver::playFrom(const QString &label, const QString &scene)
{
    const bool moved = _sim->goToAndPlay(label, scene);
    _sim->runPendingArrivals();
    return moved;
}

void PanelSimulatorDriver::click(SimKey key)
{
    press(key);
    release(key);
}

QStringList PanelSimulatorDriver::lcdLines() const
{
    using G = SimPanelGeometry;
    QList<QString> rows(G::ROWS, QString());
    for (const SimTextObject &object : _sim->display().screenTexts()) {
        if (object.text.isEmpty())
            continue;
        const int height = std::max(1, int(std::lround(object.rect.height() / G::ROW_HEIGHT)));
        // The grid row that holds the middle of its first line (a strip
        // lower than the grid's own bottom row counts as that row).
        const double middle = object.rect.top() + object.rect.height() / height / 2;
        const int first = std::min(G::ROWS - 1, int(std::floor((middle - G::TEXT_TOP) / G::ROW_HEIGHT)));
        const QStringList texts = simShownLines(object.text, height);
        for (int k = 0; k < texts.size(); ++k) {
            const QString &text = texts[k];
            const int row = first + k;
            if (row < 0 || row >= G::ROWS)
                continue;
            const double width = text.size() * G::COLUMN_WIDTH;
            double x = object.rect.left();
            if (object.align == SimAlign::Right)
                x = object.rect.right() - width;
            else if (object.align == SimAlign::Centre)
                x = object.rect.center().x() - width / 2;
            const int column = std::max(0, int(std::lround((x - G::TEXT_LEFT) / G::COLUMN_WIDTH)));
            QString &line = rows[row];
            if (line.size() < column + text.size())
                line = line.leftJustified(column + int(text.size()), QLatin1Char(' '));
            line.replace(column, text.size(), text);
        }
    }
    QStringList lines;
    for (QString &line : rows) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines.append(line);
    }
    return lines;
}

std::array<double, 4> PanelSimulatorDriver::lamps() const
{
    return {_sim->alpha(SimDisplay::RED_LAMP), _sim->alpha(SimDisplay::YELLOW_LAMP),
            _sim->alpha(SimDisplay::GREEN_LAMP), _sim->alpha(SimDisplay::YELLOW_ON_LAMP)};
}

QStringList PanelSimulatorDriver::boundHandlers(SimKey key, SimInput input) const
{
    return _sim->boundHandlers(_sim->keyInstance(key), input);
}
