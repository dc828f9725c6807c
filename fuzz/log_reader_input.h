#pragma once

// The layout of one input of the log reader's fuzz target, shared with the
// program that writes its seeds:
//
//   byte 0   number of points a query asks for
//   byte 1   switches (below)
//   then     the day's manifest file, and after each SEPARATOR the register
//            file of the next register the manifests log (in order of first
//            appearance)

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace LogReaderInput {

inline constexpr QByteArrayView SEPARATOR = "#~reg~#";

enum Switch : quint8 {
    SECOND_DAY = 0x01,     // the same files also as the next day's
    STRAY_MANIFEST = 0x02, // a manifest file whose name is no day
    EXPORT = 0x04,         // export the window as CSV as well
    // bits 4-5: the query window
    WINDOW_DAY = 0x00,       // the whole first day
    WINDOW_MANIFESTS = 0x10, // from the first manifest's start to the last one's end
    WINDOW_BACKWARDS = 0x20, // end before start
    WINDOW_POINT = 0x30,     // an empty window at the first manifest's start
    WINDOW_MASK = 0x30,
};

// A day that begins at midnight UTC, in seconds since 1970.
inline constexpr qint64 DAY = 1700006400;

struct Parts
{
    quint8 points = 0;
    quint8 switches = 0;
    QByteArray manifests;
    QList<QByteArray> registerFiles;
};

inline Parts split(QByteArrayView bytes)
{
    Parts parts;
    if (bytes.size() < 2)
        return parts;
    parts.points = quint8(bytes[0]);
    parts.switches = quint8(bytes[1]);
    QByteArrayView rest = bytes.sliced(2);
    bool first = true;
    while (true) {
        const qsizetype at = rest.indexOf(SEPARATOR);
        const QByteArray piece = (at < 0 ? rest : rest.first(at)).toByteArray();
        if (first)
            parts.manifests = piece;
        else
            parts.registerFiles.append(piece);
        first = false;
        if (at < 0)
            break;
        rest = rest.sliced(at + SEPARATOR.size());
    }
    return parts;
}

inline QByteArray join(const Parts &parts)
{
    QByteArray out;
    out.append(char(parts.points));
    out.append(char(parts.switches));
    out.append(parts.manifests);
    for (const QByteArray &file : parts.registerFiles) {
        out.append(SEPARATOR.data(), SEPARATOR.size());
        out.append(file);
    }
    return out;
}

} // namespace LogReaderInput
