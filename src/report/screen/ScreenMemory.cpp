/*
 * Writes the report screen's filters to QSettings and puts them back, one settings group per scope
 * string. The field tables are walked by both save and restore, so a key is written and read for
 * the same widget. Restoring is more than setting values: each code field's exit step runs after
 * its value is set, so descriptions and dependent fields follow. The order therefore matters:
 * company, dates, codes, cost object list, options and last the check boxes, because earlier steps
 * reset or disable what later ones fill.
 */
#include "ScreenMemory.h"

#include "TRadioGroup.h"
#include "U_RConsumoObjetoCusto.h"

#include "dataaccess/ConnectionIdentity.h"
#include "dataaccess/Database.h"
#include "framework/TDateField.h"
#include "framework/TNumEdit.h"
#include "shared/U_TALVO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QUrl>

namespace report::ScreenMemory {

namespace {

const QString Group = QStringLiteral("F_RConsumoObjetoCusto");

struct CodeField
{
    const char *key;
    TNumEdit *TF_RConsumoObjetoCusto::*field;
    void (TF_RConsumoObjetoCusto::*exit)();
};

// Table order is restore order: the family comes before the group, whose description is looked up
// within it.
const CodeField codeFields[] = {
    {"Familia", &TF_RConsumoObjetoCusto::NumEdit3, &TF_RConsumoObjetoCusto::NumEdit3Exit},
    {"Grupo", &TF_RConsumoObjetoCusto::NumEdit4, &TF_RConsumoObjetoCusto::NumEdit4Exit},
    {"Material", &TF_RConsumoObjetoCusto::NumEdit1, &TF_RConsumoObjetoCusto::NumEdit1Exit},
    {"Almoxarifado", &TF_RConsumoObjetoCusto::NumEdit2, &TF_RConsumoObjetoCusto::NumEdit2Exit},
};

struct Box
{
    const char *key;
    QCheckBox *TF_RConsumoObjetoCusto::*box;
};

// Checked after "Exibir Detalhes", which sets the two boxes before it.
const Box boxes[] = {
    {"ObjetosFilhos", &TF_RConsumoObjetoCusto::ckObjetosFilhos}, {"Detalhes", &TF_RConsumoObjetoCusto::CbDetalhe},
    {"ExibirNivel", &TF_RConsumoObjetoCusto::cbFamilia},         {"ExibirMateriais", &TF_RConsumoObjetoCusto::cbMaterial},
    {"Estoque", &TF_RConsumoObjetoCusto::ckEstoque},              {"AdMateriais", &TF_RConsumoObjetoCusto::ckMateriais},
    {"AdServico", &TF_RConsumoObjetoCusto::ckServico},
};

QString key(const char *name) { return QLatin1String(name); }

QString groupOf(const QString &scope) { return Group + u'/' + scope; }

} // namespace

QString scope()
{
    db::Database *database = db::Database::byAlias(QStringLiteral("Data_Base"));
    const QString where = database ? db::connectionIdentity(database->connection()) : QString();
    // The login stays readable in the settings; the database's path or address does not need to.
    const QByteArray digest = QCryptographicHash::hash(where.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    // Percent-encoding turns "/" and "@" in a login into "%2F" and "%40", so neither can open a
    // nested settings group or be taken for the separator before the digest.
    return QString::fromLatin1(QUrl::toPercentEncoding(GetUsuario().trimmed().toUpper())) + u'@'
           + QString::fromLatin1(digest);
}

void save(const TF_RConsumoObjetoCusto &s, QSettings &settings, const QString &scope)
{
    settings.beginGroup(groupOf(scope));
    settings.setValue(key("Empresa"), s.codigoEmpresa());
    // A blank or impossible date is stored as a null QDate, which restore skips, leaving the date
    // the screen already shows.
    settings.setValue(key("DataInicial"), s.cxDateEdit1->hasValidDate() ? s.cxDateEdit1->date() : QDate());
    settings.setValue(key("DataFinal"), s.cxDateEdit2->hasValidDate() ? s.cxDateEdit2->date() : QDate());
    for (const CodeField &f : codeFields)
        settings.setValue(key(f.key), (s.*f.field)->Value());
    settings.setValue(key("ObjetosCusto"), s.Memo1->toPlainText());
    settings.setValue(key("Opcao"), s.group_opcao->ItemIndex());
    settings.setValue(key("Valor"), s.rgp_Valor->ItemIndex());
    settings.setValue(key("Comparar"), s.rgp_Comparar->ItemIndex());
    for (const Box &b : boxes)
        settings.setValue(key(b.key), int((s.*b.box)->checkState()));
    settings.endGroup();
}

void restore(TF_RConsumoObjetoCusto &s, QSettings &settings, const QString &scope)
{
    settings.beginGroup(groupOf(scope));
    // The exit steps below query the database and may throw; the guard still closes the group.
    const auto done = qScopeGuard([&] { settings.endGroup(); });
    // save writes "Opcao" each time, so its absence means nothing was saved for this scope.
    if (!settings.contains(key("Opcao")))
        return; // nothing remembered yet: the defaults stand
    // Must come before the code fields, since choosing a company sets the warehouse to 0. A
    // company missing from the list leaves the current one selected.
    s.selecionaEmpresa(settings.value(key("Empresa"), 0).toDouble());
    for (const auto &[name, field] : {std::pair{"DataInicial", s.cxDateEdit1}, std::pair{"DataFinal", s.cxDateEdit2}})
        if (const QDate date = settings.value(key(name)).toDate(); date.isValid())
            field->setDate(date);
    for (const CodeField &f : codeFields) {
        const double value = settings.value(key(f.key), 0).toDouble();
        TNumEdit *edit = s.*f.field;
        // Zero means no filter and goes back as an empty field.
        if (value == 0)
            edit->setText(QString());
        else
            edit->setValue(value);
        (s.*f.exit)();
    }
    s.Memo1->setPlainText(settings.value(key("ObjetosCusto")).toString());
    s.Memo1Exit();
    // A stored index out of range is pulled to the nearest item: 7 becomes 1 here.
    s.group_opcao->setItemIndex(qBound(0, settings.value(key("Opcao"), 0).toInt(), 1));
    s.rgp_Valor->setItemIndex(qBound(0, settings.value(key("Valor"), 0).toInt(), 1));
    s.rgp_Comparar->setItemIndex(qBound(0, settings.value(key("Comparar"), 0).toInt(), 2));
    for (const Box &b : boxes) {
        QCheckBox *box = s.*b.box;
        if (!box->isEnabled())
            continue; // follows another option, which was set just before
        const auto state = Qt::CheckState(settings.value(key(b.key), int(box->checkState())).toInt());
        // A two-state box cannot show a stored 1 (partially checked), so it becomes Checked.
        box->setCheckState(box->isTristate() ? state : (state == Qt::Unchecked ? Qt::Unchecked : Qt::Checked));
    }
}

} // namespace report::ScreenMemory
