/*
 * Turns the command line into a HostOptions value and builds the usage text. One pass over the
 * arguments fills the fields and stops at the first argument that leaves an error; checks on the
 * combination of options follow if none did. Nothing is thrown: a fault is left as a sentence in
 * the error field, which the caller has to look at before trusting the other fields, since they
 * may be half filled.
 */
#include "HostOptions.h"

namespace {
// The report's filters, passed on to the library under their names without the dashes.
const QStringList reportFilters = {
    QStringLiteral("--empresa"), QStringLiteral("--data-inicial"), QStringLiteral("--data-final"),
    QStringLiteral("--familia"), QStringLiteral("--grupo"), QStringLiteral("--material"),
    QStringLiteral("--almoxarifado"), QStringLiteral("--objeto-custo"), QStringLiteral("--objetos-filhos"),
    QStringLiteral("--agrupamento"), QStringLiteral("--exibir-nivel"), QStringLiteral("--exibir-materiais"),
    QStringLiteral("--detalhes"), QStringLiteral("--estoque"), QStringLiteral("--ad-materiais"),
    QStringLiteral("--ad-servico"), QStringLiteral("--valor"), QStringLiteral("--grafico"),
    QStringLiteral("--comparar")};
} // namespace

HostOptions HostOptions::parse(const QStringList &arguments)
{
    HostOptions o;
    // Index 0 is the program's own name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Takes the next argument as the option's value and moves the loop's index past it, so it
        // must be called once per option. The argument is taken whatever it looks like, which lets
        // "--init-db -" through. At the end of the list it sets the error and returns empty text.
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size()) {
                o.error = QStringLiteral("Falta o valor de %1.").arg(a);
                return {};
            }
            return arguments[++i];
        };
        if (a == QLatin1String("--db"))
            o.db = value();
        else if (a == QLatin1String("--usuario"))
            o.usuario = value();
        else if (a == QLatin1String("--init-db"))
            o.initDb = value();
        else if (a == QLatin1String("--demo-db"))
            o.demoDb = value();
        else if (a == QLatin1String("--pg"))
            o.pg = value();
        else if (a == QLatin1String("--plugin"))
            o.plugin = value();
        else if (a == QLatin1String("--version"))
            o.version = true;
        else if (a == QLatin1String("--check"))
            o.check = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Returns at once, so that help needs neither a database nor a login and later
            // arguments are not judged.
            o.help = true;
            return o;
        }
        else if (a == QLatin1String("--relatorio-pdf"))
            o.relatorioPdf = value();
        else if (a == QLatin1String("--relatorio-csv"))
            o.relatorioCsv = value();
        else if (a == QLatin1String("--relatorio-xlsx"))
            o.relatorioXlsx = value();
        else if (reportFilters.contains(a)) {
            const QString v = value();
            // One filter per line: a line break inside a value would forge another filter.
            if (v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r')))
                o.error = QStringLiteral("%1 não aceita quebras de linha.").arg(a);
            // "--empresa 3" becomes the line "empresa=3". A repeated option adds another line
            // instead of replacing the first, as --objeto-custo needs.
            o.filtros << a.mid(2) + QLatin1Char('=') + v;
        }
        else if (a == QLatin1String("--escala") || a == QLatin1String("--empresa-sessao")) {
            bool ok = false;
            // Text that is no number, zero and negatives are refused alike. An absent value ends
            // here too, because empty text fails toInt, and is reported with this sentence.
            const int n = value().toInt(&ok);
            if (!ok || n < 1)
                o.error = QStringLiteral("%1 espera um número inteiro positivo.").arg(a);
            (a == QLatin1String("--escala") ? o.escala : o.empresa) = n;
        } else {
            o.error = QStringLiteral("Opção desconhecida: %1").arg(a);
        }
        if (!o.error.isEmpty())
            break;
    }
    // The CSV and the filters only accompany a report, so by themselves they do not make a batch
    // run: "--relatorio-csv a.csv" alone is refused, while adding "--relatorio-xlsx a.xlsx" is
    // accepted.
    if (o.error.isEmpty() && o.batch() && o.relatorioPdf.isEmpty() && o.relatorioXlsx.isEmpty())
        o.error = QStringLiteral("Os filtros e --relatorio-csv exigem --relatorio-pdf ou --relatorio-xlsx.");
    // Opening a session takes a database, by folder or server, and a login. Printing the version
    // and creating a schema or the demo data open none for a user, so they are exempt.
    if (o.error.isEmpty() && !o.version && o.initDb.isEmpty() && o.demoDb.isEmpty()
        && ((o.db.isEmpty() && o.pg.isEmpty()) || o.usuario.isEmpty()))
        o.error = QStringLiteral("Informe --db (ou --pg) e --usuario, ou --init-db, ou --demo-db.");
    return o;
}

QString HostOptions::usage(const QString &program)
{
    // As wide as the program's name, so that continuation lines stand under the first option. Both
    // texts go into a single arg call below, which keeps a "%2" inside the program's name from
    // being replaced in turn.
    const QString indent(program.size(), QLatin1Char(' '));
    return QStringLiteral(
               "Uso: %1 --db PASTA --usuario LOGIN [--empresa-sessao N] [--plugin ARQUIVO] [--check]\n"
               "     %1 --db PASTA --usuario LOGIN --relatorio-pdf ARQUIVO [--relatorio-csv ARQUIVO]\n"
               "     %2 [--relatorio-xlsx ARQUIVO] (ou só --relatorio-xlsx ARQUIVO)\n"
               "     %2 [--empresa N] [--data-inicial dd/mm/aaaa] [--data-final dd/mm/aaaa]\n"
               "     %2 [--familia N] [--grupo N] [--material N] [--almoxarifado N]\n"
               "     %2 [--objeto-custo TEXTO]... [--objetos-filhos S|N] [--agrupamento familia|objeto]\n"
               "     %2 [--exibir-nivel 0|1] [--exibir-materiais 0|1] [--detalhes 0|1]\n"
               "     %2 [--estoque 0|1] [--ad-materiais 0|1] [--ad-servico 0|1] [--valor medio|ultima]\n"
               "     %2 [--grafico S|N] [--comparar nenhum|anterior|ano-anterior]\n"
               "     %1 --version [--plugin ARQUIVO]\n"
               "     %1 --init-db PASTA\n"
               "     %1 --demo-db PASTA [--escala N]\n"
               "     %1 --pg CONNINFO ... (em vez de --db PASTA: o banco num servidor PostgreSQL)\n"
               "     %1 --demo-db PASTA --pg CONNINFO [--escala N] (a demonstração também no servidor)\n"
               "     %1 --init-db - --pg CONNINFO (esquema vazio no servidor)\n"
               "     %1 --help | -h (esta ajuda)\n")
        .arg(program, indent);
}
