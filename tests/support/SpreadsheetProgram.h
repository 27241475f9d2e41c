#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

// The spreadsheet program users have (LibreOffice, headless) opens a workbook, recomputing every
// formula on load, and writes its first sheet as text with ';' between cells: the figures a user would
// see. Empty when no such program is installed.
inline QString spreadsheetProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// The recomputed first sheet of `workbook`, or an empty text when the program failed. `folder` holds
// the program's throwaway profile and its output.
inline QString recomputedSheet(const QString &program, const QString &workbook, const QString &folder)
{
    const QString profile = QDir(folder).filePath(QStringLiteral("perfil"));
    QDir().mkpath(profile + QStringLiteral("/user"));
    QFile settings(profile + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.open(QIODevice::WriteOnly))
        return {};
    settings.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
    settings.close();
    QProcess convert;
    convert.start(program, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76"), QStringLiteral("--outdir"),
                            folder, workbook});
    if (!convert.waitForFinished(120000))
        return {};
    QFile csv(QDir(folder).filePath(QFileInfo(workbook).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(csv.readAll());
}
