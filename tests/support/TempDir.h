#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fixture folder removed when the test ends.
struct TempDir
{
    QTemporaryDir dir;
    TempDir() { EXPECT_TRUE(dir.isValid()); }
    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
};
