#pragma once

// The resident memory of this process, for the runs that watch it.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

// In kB; 0 where /proc cannot tell.
inline long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}
