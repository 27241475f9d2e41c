#pragma once

#include "ReportMessageSink.h"
#include "ReportOutput.h"

#include "framework/TF_Print_Form.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TDateField;
class TNumEdit;
class TRadioGroup;

namespace db {
class Query;
class Variant;
}
namespace report {
class ReportLayout;
class ReportLayoutSet;
struct ReportChoice;
}

// The screen "Consumo por Objeto de Custo": the report's filters, the steps that keep them
// consistent while the user edits them, and the report run that turns them into a report.
class TF_RConsumoObjetoCusto : public TF_Print_Form
{
    Q_OBJECT

public:
    explicit TF_RConsumoObjetoCusto(QWidget *parent = nullptr);
    ~TF_RConsumoObjetoCusto() override;

    // Validation messages go through this sink (the message box by default).
    void setMessageSink(report::ReportMessageSink sink);
    // The run hands the chosen layout to this output (preview window or printer by default).
    void setReportOutput(report::ReportOutput output);
    // A screen that is never shown still shows the wait of its run's statements over `owner` (the
    // preview a detail is asked from); null leaves them to whatever its caller watches them with.
    void setWaitOwner(QWidget *owner) { m_waitOwner = owner; }

    report::ReportLayoutSet &layouts() { return *m_layouts; }
    // The company list's current key; 0 for " <Todas>".
    double codigoEmpresa() const;
    // Selects the company with this key; false when the list has none.
    bool selecionaEmpresa(double codigo);

    // Handlers.
    void FormCreate();
    void FormShow() override;
    void group_opcaoClick();
    void CbDetalheClick();
    void Memo1Exit();
    void NumEdit1Exit();
    void NumEdit2Exit();
    void NumEdit3Exit();
    void NumEdit4Exit();
    void ds_EmpresaDataChange();
    void Q_RelatorioBeforeOpen(db::Query *query);
    void B_VisualizaClick(QObject *sender) override;
    // Searches: each opens a lookup dialog and puts the choice into its filter; a cancel changes nothing.
    void b_ObjetoCustoClick();
    void b_pesquisaMaterialClick();
    void SpeedButton1Click();
    void b_pesquisaFamiliaClick();
    void b_pesquisaGrupoClick();
    // F3, with or without Shift, Ctrl or Alt, clicks the field's search button.
    void NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift);
    void NumEdit2KeyDown(int &key, Qt::KeyboardModifiers shift);
    void NumEdit3KeyDown(int &key, Qt::KeyboardModifiers shift);
    void NumEdit4KeyDown(int &key, Qt::KeyboardModifiers shift);
    void Memo1KeyDown(int &key, Qt::KeyboardModifiers shift);

    // Components, named as the screen's objects.
    QComboBox *lcb_Empresa;
    TDateField *cxDateEdit1;
    TDateField *cxDateEdit2;
    TNumEdit *NumEdit3;
    QLabel *Label8;
    QToolButton *b_pesquisaFamilia;
    TNumEdit *NumEdit4;
    QLabel *Label10;
    QToolButton *b_pesquisaGrupo;
    TNumEdit *NumEdit1;
    QLabel *Label4;
    QToolButton *b_pesquisaMaterial;
    TNumEdit *NumEdit2;
    QLabel *Label6;
    QToolButton *SpeedButton1;
    QPlainTextEdit *Memo1;
    QLabel *Label11;
    QToolButton *b_ObjetoCusto;
    QCheckBox *ckObjetosFilhos;
    TRadioGroup *group_opcao;
    QGroupBox *group_relatorio;
    QCheckBox *cbFamilia;
    QCheckBox *cbMaterial;
    QCheckBox *CbDetalhe;
    TRadioGroup *rgp_Valor;
    TRadioGroup *rgp_Comparar; // "Comparar com": none, the period before, the same period a year before
    QGroupBox *GroupBox1;
    QCheckBox *ckEstoque;
    QCheckBox *ckMateriais;
    QCheckBox *ckServico;

    db::Query *q_Empresa;
    db::Query *Q_Relatorio;
    db::Query *Q_RelatorioObjetoCusto;
    db::Query *Q_RelatorioDetalhe;
    db::Query *Q_RelatorioObjetoCustoDetalhe;
    db::Query *Q_ValidaObjetoCusto;
    db::Query *Q_RelatorioComparacao; // the summary's text again, over the comparison period

    bool plano_conta_unificado = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A screen on view starts from the filters the user last left and keeps them when closed.
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void rememberFilters() const;
    void buildFilters();
    void bindHandlers();
    QWidget *codeField(TNumEdit *&edit, QLabel *&description, QToolButton *&search, const QString &editName,
                       const QString &labelName, const QString &searchName);
    void captionCbFamilia();
    void showDescription(QLabel *label, double codigo, const db::Variant &found, const QString &describedKey);
    QString describedKey(const TNumEdit *edit) const;
    void refreshStaleDescriptions();
    static void clickOnF3(int &key, QToolButton *searchButton);
    void appendCostObject(const QString &codigo);
    void focusAfterSearch(QWidget *field);
    void fillCompanyList();
    [[noreturn]] void refuse(QMessageBox::Icon icon, const QString &message, QWidget *field);
    QString stageCostObjects();
    void closeQueries();
    void bindReportParams(db::Query *query, const report::ReportChoice &choice, const QDate &inicial,
                          const QDate &final, bool todosObjetos);
    // Runs `work` with the screen's wait over its statements; a statement the user cancels ends the
    // run silently (EAbort).
    void watchStatements(const std::function<void()> &work);
    // Stages the cost objects, sets the captions and parameters and opens the report's query.
    std::pair<report::ReportLayout *, db::Query *> stageAndOpen(const report::ReportChoice &choice);

    QStringList m_textoRelatorio;
    QStringList m_textoRelatorioObjetoCusto;
    std::unique_ptr<report::ReportLayoutSet> m_layouts;
    report::ReportMessageSink m_messageSink;
    report::ReportOutput m_output;
    bool m_filtersRestored = false; // read once, when the screen first shows
    QString m_memoryScope;          // whose they are: the login and database (ScreenMemory::scope)
    QPointer<QWidget> m_waitOwner;
};
