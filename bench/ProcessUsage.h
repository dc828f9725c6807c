#pragma once

// CPU and memory of this process, for the programs that measure a whole
// process over a window of wall time.

#include <QFile>
#include <QList>

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

inline double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Resident memory, from /proc; 0 where it cannot be read.
inline long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}
