#pragma once

#include <QByteArray>

// What every register encoder returns and every write transaction carries:
// the one-based register number of the first word and the words from there,
// two bytes each, high byte first.
struct WritePayload
{
    uint baseRegister = 0;
    QByteArray data;

    int wordCount() const { return int(data.size() / 2); }
};
