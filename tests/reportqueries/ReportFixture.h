#pragma once

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "support/TestServer.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <optional>

// A small host database built through the real stand-in of the suite's server (SQLite schema files in
// a temporary folder, or a fresh PostgreSQL database; a session of the login "ANA.SILVA"), with a few master rows every report test needs and helpers
// that add one source movement each. Every helper returns nothing: the rows it writes are exactly
// those the report reads, so a test states only what makes its case.
//
// Master rows: companies 1 and 2; warehouses 1 (company 1) and 2 (company 2); families 10 and 20;
// materials 100 "Cabo" (UN, family 10, group 1, home warehouse 1, type "M"), 200 "Tubo" (KG,
// family 20, group 2, home 1, "M"), 300 "Instalação" (H, family 10, group 1, home 1, "S");
// movement types 1 ("R") and 2 ("T"); cost objects 1 "Administração" > 2 "Manutenção" > 3
// "Oficina", and 10 "Fábrica"; "ANA.SILVA" answers for 1, 2, 3 and 10; cost object 4 "Diretoria"
// exists but belongs to another login; receipt category 1; commitment 7 "Orçamento 2026".
class ReportFixture
{
public:
    struct Requisicao
    {
        int material = 100;
        double quantidade = 1;
        double valorItem = 0;
        QString data = QStringLiteral("2026-01-10 10:00:00");
        int objeto = 1;
        int almoxarifado = 1;
        QString documento = QStringLiteral("100");
        QString solicitante = QStringLiteral("CARLOS");
        bool comLedger = true;
        std::optional<double> valorLedger = {};
        QString digitacao = QStringLiteral("2026-01-10 10:00:00");
        int tipoMovimentacao = 1;
        std::optional<int> empenho = {};
    };
    struct RequisicaoProduto
    {
        int material = 100;
        double quantidade = 1;
        double peso = 0;
        QString unidade = QStringLiteral("UN");
        double valorItem = 0;
        QString data = QStringLiteral("2026-01-10 10:00:00");
        int objeto = 1;
        int almoxarifado = 1;
        QString documento = QStringLiteral("200");
        QString usuario = QStringLiteral("PAULA");
        bool comLedger = true;
        std::optional<double> valorLedger = {};
        QString digitacao = QStringLiteral("2026-01-10 10:00:00");
        int tipoMovimentacao = 1;
    };
    struct Devolucao
    {
        int material = 100;
        double quantidade = 1;
        QString data = QStringLiteral("2026-01-10 10:00:00");
        int objeto = 1;
        int almoxarifado = 1;
        bool comLedger = true;
        std::optional<double> valorLedger = {};
        QString documento = QStringLiteral("300");
        QString usuario = QStringLiteral("JOSE");
        QString digitacao = QStringLiteral("2026-01-10 10:00:00");
        std::optional<int> empenho = {};
    };
    // A receipt note; its items and allocations are added with the note's key.
    struct Nota
    {
        int numero = 500;
        QString data = QStringLiteral("2026-01-10 00:00:00");
        double valorTotal = 1000;
        int empresa = 1;
        QString usuario = QStringLiteral("RECEBEDOR");
        std::optional<int> categoria = 1;
    };
    struct ItemEntrada
    {
        int material = 100;
        int almoxarifado = 1;
        double quantidade = 1;
        double valorUnitario = 0;
        bool aplicacaoDireta = true;
    };
    struct Rateio
    {
        int material = 100;
        int almoxarifado = 1;
        int objeto = 1;
        double valor = 0;
        std::optional<int> empenho = {};
    };

    // Parameters of a report text, defaulting to January 2026, no filter, every kind of item, all
    // cost objects, every level shown, documents kept and average-cost valuation.
    struct Parametros
    {
        QDate dataInicial = QDate(2026, 1, 1);
        QDate dataFinal = QDate(2026, 1, 31);
        double empresa = 0, almoxarifado = 0, material = 0, familia = 0, grupo = 0;
        double estoque = 1, adMaterial = 1, adServico = 1;
        double todosObjCusto = 1;
        QString incluirFilhos = QStringLiteral("N");
        double exibeObjeto = 1, exibeFamilia = 1, exibeMaterial = 1;
        double tipo = 1;
        int valor = 0;
    };

    ReportFixture();
    ~ReportFixture();

    void exec(const QString &sql);
    void add(const Requisicao &r);
    void add(const RequisicaoProduto &r);
    void add(const Devolucao &d);
    int add(const Nota &n); // returns the note's key
    void add(int nota, const ItemEntrada &i);
    void add(int nota, const Rateio &r);
    // A stocked receipt of `material` at `valorUnitario`, which sets its last-entry value and average cost.
    void entrada(int material, double valorUnitario, const QString &data, double quantidade = 1, int empresa = 1,
                 int almoxarifado = 1);
    void stage(const QList<int> &codigos); // key 1 of the staging table, as the report run does
    // A report that reads the stock ledger then runs until it is cancelled: the ledger view waits
    // on a count that ends in practice never (on PostgreSQL, another session holds the ledger's
    // table locked). False lets the view answer at once again. Seen by every session of the
    // database (the demo host's too).
    void stallLedger(bool stalled);

    // Opens the named report text with the given parameters; rows in the order returned.
    QVector<QVariantMap> run(const QString &queryName, const Parametros &p);
    QVector<QVariantMap> run(const QString &queryName) { return run(queryName, Parametros()); }
    QStringList columnsOf(const QString &queryName);
    db::Query &query() { return m_query; }
    bool onPostgres() const { return m_server.isPostgres(); }
    // The SQLite folder or the server's conninfo, for another process (the demo host) to open.
    QString location() const { return m_server.location(); }
    db::Connection connection() const { return m_handle; }
    // The library's connection becomes a session of another login on the same database (the
    // fixture's own statements keep running as "ANA.SILVA").
    void switchLibraryLogin(const QString &login);

private:
    void bind(const Parametros &p);
    int nextKey() { return ++m_key; }

    ServerFixtureDatabase m_server;
    db::Connection m_handle;
    db::Connection m_locker; // the session holding the ledger on the server (stallLedger)
    db::Database m_database;
    db::Query m_query;
    int m_key = 1000;
};
