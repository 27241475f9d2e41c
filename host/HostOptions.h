#pragma once

#include <QString>
#include <QStringList>

// The demo host's command line.
struct HostOptions
{
    QString db;           // --db DIR: the host database to work on
    QString usuario;      // --usuario LOGIN: the session's login
    QString initDb;       // --init-db DIR: create an empty schema
    QString demoDb;       // --demo-db DIR: create the schema with demo data
    QString pg;           // --pg CONNINFO: the host database is this PostgreSQL server instead of a folder
    int escala = 1;       // --escala N: multiplies the demo movements
    int empresa = 1;      // --empresa-sessao N: the session's current company
    QString plugin;       // --plugin FILE: the library to load (default: beside the host)
    bool version = false; // --version: print the host's and the library's versions and exit
    bool check = false;   // --check: bind the library, report what ran and exit (no window)
    bool help = false;    // --help, -h: print the usage and exit
    QString relatorioPdf; // --relatorio-pdf FILE: write the report to this PDF without a window
    QString relatorioCsv; // --relatorio-csv FILE: and its rows to this CSV
    QString relatorioXlsx; // --relatorio-xlsx FILE: the report with its groups and totals to this workbook
    QStringList filtros;  // the report's filters as "name=value" lines, in the order given
    QString error;        // set when the command line is wrong

    bool batch() const
    {
        return !relatorioPdf.isEmpty() || !relatorioCsv.isEmpty() || !relatorioXlsx.isEmpty() || !filtros.isEmpty();
    }

    static HostOptions parse(const QStringList &arguments);
    // The usage, naming the program as it was invoked.
    static QString usage(const QString &program);
};
