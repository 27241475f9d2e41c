#pragma once

#include "hostdb/DemoData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>

// The benchmarks' SQLite demo: generated in `folder` at `scale` when the folder holds none yet (minutes
// at scale 100), kept there for the next run.
inline void ensureDemoFolder(const QString &folder, int scale)
{
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("talvo_mat.db"))))
        return;
    QElapsedTimer clock;
    clock.start();
    hostdb::createDemoDatabase(folder, scale);
    std::printf("demo SQLite na escala %d criado em %.1f s\n", scale, clock.elapsed() / 1000.0);
}
