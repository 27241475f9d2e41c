#include "HostOptions.h"

HostOptions HostOptions::parse(const QStringList &arguments)
{
    HostOptions o;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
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
        else if (a == QLatin1String("--plugin"))
            o.plugin = value();
        else if (a == QLatin1String("--check"))
            o.check = true;
        else if (a == QLatin1String("--escala") || a == QLatin1String("--empresa-sessao")) {
            bool ok = false;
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
    if (o.error.isEmpty() && o.initDb.isEmpty() && o.demoDb.isEmpty() && (o.db.isEmpty() || o.usuario.isEmpty()))
        o.error = QStringLiteral("Informe --db e --usuario, ou --init-db, ou --demo-db.");
    return o;
}

QString HostOptions::usage()
{
    return QStringLiteral(
        "Uso: demo_host --db PASTA --usuario LOGIN [--empresa-sessao N] [--plugin ARQUIVO] [--check]\n"
        "     demo_host --init-db PASTA\n"
        "     demo_host --demo-db PASTA [--escala N]\n");
}
