/*
 * Turns "name=value" text into a set of filters in which a name that never appears stays unset.
 * The parser splits the text into lines, cuts each at its equals sign and passes the value to the
 * converter that suits the name. A value that fails its converter, an unknown name or a line
 * without an equals sign throws, so the caller gets a whole set or none. Names must match exactly,
 * case included. A repeated name overwrites the earlier value, except "objeto-custo", whose lines
 * add up.
 */
#include "ReportBatchFilters.h"

#include "ComparisonPeriod.h"

#include "framework/EchoedText.h"

#include <stdexcept>

namespace report {

namespace {

[[noreturn]] void invalid(const QString &name, const QString &value, const QString &expected)
{
    // The three texts go into one arg call, which fills all places in a single pass: a "%3" inside
    // the value stays as it is instead of being replaced by the next argument.
    throw std::invalid_argument(
        QStringLiteral("Valor inválido para %1: \"%2\" (%3).").arg(name, echoedText(value), expected).toStdString());
}

// Accepts whole numbers only, with blanks around them ignored: " 12 " gives 12.0, while "12,5" and
// an empty value throw. A minus sign passes. Beyond 2^53 a double no longer holds every integer
// exactly.
double code(const QString &name, const QString &value)
{
    bool ok = false;
    const qlonglong number = value.trimmed().toLongLong(&ok);
    if (!ok)
        invalid(name, value, QStringLiteral("um código numérico"));
    return double(number);
}

bool zeroOne(const QString &name, const QString &value)
{
    if (value == u"0" || value == u"1")
        return value == u"1";
    invalid(name, value, QStringLiteral("0 ou 1"));
}

// Gives the position of the matching word, 0 or 1, so callers either store it as an item index or
// compare it with 1 to get a flag. The match is exact: "s" is refused where "S" is expected.
int choice(const QString &name, const QString &value, const QString &first, const QString &second)
{
    if (value == first)
        return 0;
    if (value == second)
        return 1;
    invalid(name, value, first + QStringLiteral(" ou ") + second);
}

// In place: copying the list for every line made a long list quadratic.
void appendLine(std::optional<QStringList> &list, const QString &line)
{
    // The list comes into being with the first line, so "no cost-object line given" stays distinct
    // from a list. A line "objeto-custo=" still adds one empty entry.
    if (!list)
        list.emplace();
    list->append(line);
}

} // namespace

ReportBatchFilters ReportBatchFilters::parse(const QString &lines)
{
    ReportBatchFilters f;
    // Lines end in LF or CR LF alike: hosts on either kind of platform write them.
    for (QStringView line : QStringView(lines).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Only a line with nothing in it is skipped; one of blanks alone goes on and is refused
        // for lacking an equals sign.
        if (line.isEmpty())
            continue;
        // The first equals sign divides the line, so the value may hold more of them:
        // "objeto-custo=a=b" gives the value "a=b".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            throw std::invalid_argument(QStringLiteral("Filtro sem valor: %1").arg(echoedText(line.toString())).toStdString());
        const QString name = line.left(equals).toString();
        const QString value = line.mid(equals + 1).toString();
        // Dates and cost objects are stored as they come, without a check of their form here; the
        // other values pass through a converter first.
        if (name == u"empresa")
            f.empresa = code(name, value);
        else if (name == u"data-inicial")
            f.dataInicial = value;
        else if (name == u"data-final")
            f.dataFinal = value;
        else if (name == u"familia")
            f.familia = code(name, value);
        else if (name == u"grupo")
            f.grupo = code(name, value);
        else if (name == u"material")
            f.material = code(name, value);
        else if (name == u"almoxarifado")
            f.almoxarifado = code(name, value);
        else if (name == u"objeto-custo")
            appendLine(f.objetosCusto, value);
        else if (name == u"objetos-filhos")
            f.objetosFilhos = choice(name, value, QStringLiteral("N"), QStringLiteral("S")) == 1;
        else if (name == u"agrupamento")
            f.agrupamento = choice(name, value, QStringLiteral("familia"), QStringLiteral("objeto"));
        else if (name == u"exibir-nivel")
            f.exibirNivel = zeroOne(name, value);
        else if (name == u"exibir-materiais")
            f.exibirMateriais = zeroOne(name, value);
        else if (name == u"detalhes")
            f.detalhes = zeroOne(name, value);
        else if (name == u"estoque")
            f.estoque = zeroOne(name, value);
        else if (name == u"ad-materiais")
            f.adMateriais = zeroOne(name, value);
        else if (name == u"ad-servico")
            f.adServico = zeroOne(name, value);
        else if (name == u"grafico")
            f.grafico = choice(name, value, QStringLiteral("N"), QStringLiteral("S")) == 1;
        else if (name == u"comparar") {
            const std::optional<Comparacao> comparacao = ComparacaoNames::fromWord(value);
            if (!comparacao)
                invalid(name, value, QStringLiteral("nenhum, anterior ou ano-anterior"));
            // Kept as a number because ScreenFilters::type sets it as the item index of the
            // comparison group.
            f.comparar = int(*comparacao);
        } else if (name == u"valor")
            f.valor = choice(name, value, QStringLiteral("medio"), QStringLiteral("ultima"));
        else
            throw std::invalid_argument(QStringLiteral("Filtro desconhecido: %1").arg(echoedText(name)).toStdString());
    }
    return f;
}

} // namespace report
