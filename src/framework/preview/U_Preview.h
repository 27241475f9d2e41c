#pragma once

#include "PreviewSearch.h"
#include "ReportExport.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolButton;
class TNumEdit;

namespace report { class PageSource; }
namespace preview {
class ChartPanel;
class LineDetail;
class OutlinePanel;
class PageViewer;
class SearchBar;
class ThumbnailStrip;
} // namespace preview

// The report preview: shows a generated report page by page, moves through its pages, jumps to a
// typed page, zooms, prints and closes. Created for one report run, shown once, then released.
class TF_Preview : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Preview(QWidget *parent = nullptr);

    // Shows the report and runs the window modally; returns when the window closes. The report is
    // generated when the page box first receives the focus.
    void Execute(report::PageSource &report);
    // The report the viewer shows, without running the window (Execute does this first).
    void setReport(report::PageSource &report);

    bool Executed() const { return m_executed; }

    // The kinds of file "Exporta" offers, first the one chosen by default; only PDF when none are set.
    void setExportFormats(QVector<preview::ExportFormat> formats) { m_export.setFormats(std::move(formats)); }
    preview::ReportExport &reportExport() { return m_export; }
    // Lets the user open the detail of a line of the pages (double click, or "Detalhar" on a right
    // click); without it the pages only show.
    void setLineDetail(std::shared_ptr<preview::LineDetail> detail);

    // Components, named as the window's objects.
    QFrame *ToolBar1;
    QToolButton *B_Sair;
    QToolButton *B_Imprime;
    QToolButton *B_Exporta;
    QFrame *ToolButton7;
    QFrame *ToolButton8;
    QToolButton *B_Estrutura;
    QToolButton *B_Miniaturas;
    QToolButton *B_Localiza;
    QToolButton *B_Grafico;
    QFrame *Panel4;
    QFrame *Panel2;
    QLabel *Label2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    TNumEdit *NumEdit1;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton6;
    QFrame *Panel3;
    QLabel *Label3;
    QComboBox *AdrockComboBox1;
    preview::PageViewer *ppViewer1;
    preview::OutlinePanel *Outline1;
    preview::ChartPanel *Grafico1;
    preview::ThumbnailStrip *Thumbnails1;
    preview::SearchBar *SearchBar1;
    QFrame *Panel1;
    QLabel *L_Status;
    QMenu *PopupMenu1;
    QAction *Imprime1;
    QAction *Exporta1;
    QAction *N1;
    QAction *Irparapgina1;
    QAction *Zoom1;
    QAction *N3;
    QAction *Sair1;
    // The search keys, window-wide like the menu's: Ctrl+F, F3, Shift+F3.
    QAction *Localiza1;
    QAction *LocalizaProxima1;
    QAction *LocalizaAnterior1;

    // Handlers.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift);
    void AdrockComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void B_ImprimeClick();
    void B_ExportaClick();
    void Exporta1Click();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();
    void B_EstruturaClick();
    void B_GraficoClick();
    void B_MiniaturasClick();
    void B_LocalizaClick();
    void Localiza1Click();
    void SearchBar1Close();
    void LocalizaProxima1Click();
    void LocalizaAnterior1Click();
    void AidsPageChosen(int absolutePageNo);
    void Outline1GroupChosen(int absolutePageNo, qreal topMm);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    QFrame *buildPagination();
    QFrame *buildZoom();
    void buildStatusBar();
    void buildPopupMenu();
    void buildAids();
    void connectHandlers();
    // After generating: the outline, thumbnails and search follow the new pages.
    void refreshAids();
    void showFound(const std::optional<report::TextMatch> &match);
    // F3 / Shift+F3: a new text starts a search spread over the event loop, a known one steps.
    void findStep(int direction);
    // Searches for a few tens of milliseconds, then lets the window breathe before going on.
    void searchOn();
    void stopSearch();
    void fitPageBox();
    // Shows an aid beside the pages at the width the user last gave it, or hides it.
    void showAid(QWidget *panel, bool shown);

    QFrame *m_toolBarEdge = nullptr;
    QSplitter *m_panels = nullptr;
    preview::ReportExport m_export;
    preview::PreviewSearch m_search;
    QTimer *m_searchTimer = nullptr;
    const report::PageAccess *m_pages = nullptr;
    bool m_executed = false;
};

// The preview window of the report being shown, while it is shown.
extern QPointer<TF_Preview> F_Preview;
