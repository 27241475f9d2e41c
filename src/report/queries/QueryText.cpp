#include "QueryText.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace report {

namespace {
const char *const kNames[] = {"Q_Relatorio",           "Q_RelatorioObjetoCusto",        "Q_RelatorioDetalhe",
                              "Q_RelatorioObjetoCustoDetalhe", "Q_ValidaObjetoCusto", "q_Empresa"};

const QString kFragmentFolder = QStringLiteral(":/report/queries/fragments");
const QString kIncludeDirective = QStringLiteral("--@include");

QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::invalid_argument("SQL text " + path.toStdString() + " is not compiled in");
    return QString::fromUtf8(file.readAll());
}

QString fragment(const QString &name)
{
    // Only a name listed in the fragment folder reaches the resource system, so a directive can never
    // point at another file.
    static const QStringList known = QDir(kFragmentFolder).entryList({QStringLiteral("*.sql")}, QDir::Files);
    if (!known.contains(name + QStringLiteral(".sql")))
        throw std::invalid_argument("no SQL fragment named " + name.toStdString());
    QString text = resourceText(kFragmentFolder + QLatin1Char('/') + name + QStringLiteral(".sql"));
    // The file's own line end is the directive line's end in the including text.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
} // namespace

QStringList QueryText::names()
{
    QStringList out;
    for (const char *name : kNames)
        out << QString::fromLatin1(name);
    return out;
}

QString QueryText::withFragments(const QString &sqlText)
{
    QStringList lines = sqlText.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(kIncludeDirective))
            line = fragment(trimmed.mid(kIncludeDirective.size()).trimmed());
    }
    return lines.join(QLatin1Char('\n'));
}

QString QueryText::text(const QString &queryName)
{
    // Only the known names reach the resource system, so a name can never point at another file.
    if (!names().contains(queryName))
        throw std::invalid_argument("no SQL text for query " + queryName.toStdString());
    return withFragments(resourceText(QStringLiteral(":/report/queries/%1.sql").arg(queryName)));
}

QStringList QueryText::lines(const QString &queryName)
{
    QStringList out = text(queryName).split(QLatin1Char('\n'));
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    return out;
}

} // namespace report
