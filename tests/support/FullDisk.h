#pragma once

#include "utils/FileWriter.h"

#include <QFileDevice>

#include <algorithm>

// A disk that fills up, for tests: while it is installed, writes to real
// files go through until `room` bytes have been taken; the write that does
// not fit puts down what fits and fails with "No space left on device".
// As on a real disk, writing over bytes a file already has takes no room.
// `only`, when set, limits the disk to files whose path contains it (the
// others see a disk with room). `silent` makes it drop what does not fit and
// say nothing, as a disk that loses writes does.
class FullDisk : public FileWriter
{
public:
    static inline const QString NO_SPACE = QStringLiteral("No space left on device");

    qint64 room = 0;
    QString only;
    bool silent = false;
    int refused = 0; // writes that did not fit

    explicit FullDisk(qint64 roomLeft = 0) : room(roomLeft) { FileWriter::Install(this); }
    ~FullDisk() override { FileWriter::Install(nullptr); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool Write(QFileDevice &file, QByteArrayView bytes, QString *error) override
    {
        if (!only.isEmpty() && !file.fileName().contains(only))
            return FileWriter::Write(file, bytes, error);
        const qint64 inside = std::clamp<qint64>(file.size() - file.pos(), 0, bytes.size());
        const qint64 grows = std::min<qint64>(room, bytes.size() - inside);
        const qint64 fits = inside + grows;
        room -= grows;
        if (fits > 0 && !FileWriter::Write(file, bytes.first(fits), error))
            return false;
        if (fits == bytes.size())
            return true;
        ++refused;
        if (silent)
            return true;
        *error = NO_SPACE;
        return false;
    }
};
