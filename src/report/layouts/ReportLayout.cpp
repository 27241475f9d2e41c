/*
 * Connects a report definition to the services that fill its captions, logo and company name. The
 * constructor registers callbacks on the report, which then calls back into this object while it
 * produces; the query and the period are supplied separately by the caller. Services left unset
 * are tolerated: each one is tested before it is called.
 */
#include "ReportLayout.h"

#include "reportengine/LayoutLoader.h"
#include "reportengine/QueryRowSource.h"

namespace report {

namespace {

const QString logoImage = QStringLiteral("logo");
const QString tipoGroupName = QStringLiteral("Tipo");

Layout loadLayout(const QString &name)
{
    return LayoutLoader::loadFile(QStringLiteral(":/report/layouts/%1.json").arg(name));
}

} // namespace

// The definition is loaded while the arguments are evaluated, so a load error leaves before any
// member has been built.
ReportLayout::ReportLayout(const QString &name, LayoutServices services)
    : ReportLayout(name, loadLayout(name), std::move(services))
{
}

ReportLayout::ReportLayout(const QString &name, Layout definition, LayoutServices services)
    : m_name(name), m_services(std::move(services)), m_report(std::move(definition))
{
    // The callback holds this object's address, which is why the class cannot be copied.
    m_report.setBeforePrint([this] { BeforePrint(); });
    // Reads the member, since the services parameter has already been moved from.
    if (m_services.clock)
        m_report.setClock(m_services.clock);
    // A negative index means the layout has no "Tipo" group, and then no group header callback is
    // registered.
    m_tipoGroup = m_report.layout().groupIndex(tipoGroupName);
    if (m_tipoGroup >= 0) {
        m_report.setBeforeGroupHeader([this](int group) {
            if (group == m_tipoGroup)
                GroupHeaderTipoBeforePrint();
        });
    }
}

void ReportLayout::setQuery(db::Query *query)
{
    m_report.setRowSource(std::make_shared<QueryRowSource>(query));
}

void ReportLayout::setPeriodo(const QDate &inicial, const QDate &final)
{
    // Both dates are stored at midnight, the final one included, so they serve as printed dates
    // and not as the bounds of a time range.
    m_report.setFixedField(QStringLiteral("P_DATA_INICIAL"), db::Variant::fromDate(QDateTime(inicial, QTime(0, 0))));
    m_report.setFixedField(QStringLiteral("P_DATA_FINAL"), db::Variant::fromDate(QDateTime(final, QTime(0, 0))));
}

void ReportLayout::BeforePrint()
{
    if (m_report.hasItem(LayoutItem::Kind::Image, logoImage) && !m_logoLoaded) {
        // The mark is set first: a layout whose logo failed does not ask again while it lives.
        m_logoLoaded = true;
        try {
            // A missing service and a service that returns no logo both end as a null image.
            std::optional<QImage> logo;
            if (m_services.logotipoEmpresa)
                logo = m_services.logotipoEmpresa();
            m_report.setImage(logoImage, logo.value_or(QImage()));
        } catch (...) {
            m_report.setImage(logoImage, QImage());
        }
    }

    // Code 12 and description Central give "(12) Central" in ppReport_OF and "(12) -Central" in
    // the others. With neither service set, the caption still prints its brackets and separator.
    const QString codigo = m_services.almoxarifadoCodigo ? m_services.almoxarifadoCodigo() : QString();
    const QString descricao = m_services.almoxarifadoDescricao ? m_services.almoxarifadoDescricao() : QString();
    const QString separator = m_name == u"ppReport_OF" ? QStringLiteral(") ") : QStringLiteral(") -");
    setCaption(QStringLiteral("lblAlmoxarifado"), u'(' + codigo + separator + descricao);

    // A failure here is the database's and goes to the error dialog like any other.
    const QString usuario = m_services.usuario ? m_services.usuario() : QString();
    setCaption(QStringLiteral("lblUsuario"), QStringLiteral("Usuário: ") + usuario);

    // Without this service the field is left untouched, unlike the captions above, which are
    // rewritten on every run.
    if (m_services.razaoSocial)
        m_report.setFixedField(QStringLiteral("RAZAO_SOCIAL"), m_services.razaoSocial());
}

void ReportLayout::GroupHeaderTipoBeforePrint()
{
    // An unset service counts as not unified, so the heading falls back to "Código Empenho".
    const bool unificado = m_services.planoContaUnificado && m_services.planoContaUnificado();
    setCaption(QStringLiteral("lblEmpenho"),
               unificado ? QStringLiteral("Conta Contábil") : QStringLiteral("Código Empenho"));
}

} // namespace report
