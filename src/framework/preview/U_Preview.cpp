/*
 * Builds the preview window in code and ties its controls to the page viewer, which holds the
 * report and does the moving, zooming and printing. Execute hands over the report and blocks; the
 * report is generated when the page box first takes the focus, and refreshAids then gives its
 * pages to the outline, thumbnails, charts and search. m_executed keeps a finished generation from
 * running again, and m_pages, null until there are pages, is what the search and its highlights
 * work on. Searching runs in short slices on a timer, so the window stays usable meanwhile.
 */
#include "U_Preview.h"

#include "ChartPanel.h"
#include "LineDetailPointer.h"
#include "MenuShortcutFilter.h"
#include "OutlinePanel.h"
#include "SearchBar.h"
#include "ThumbnailStrip.h"
#include "PageNumberFromValue.h"
#include "PageViewer.h"
#include "framework/Guard.h"
#include "framework/LibrarySettings.h"
#include "framework/TNumEdit.h"
#include "reportengine/BandReport.h"
#include "reportengine/GroupOutline.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QLocale>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QHideEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kNavy(0, 0, 128);
// Where the width the user last gave each aid is kept.
QString widthKey(const QWidget *panel)
{
    // Built from the object name, so the thumbnail strip's width is kept under
    // F_Preview/Largura_Thumbnails; renaming a panel loses the width stored for it.
    return QStringLiteral("F_Preview/Largura_") + panel->objectName();
}
// The page box's least width: three digits. A longer report widens it to its last page's number.
constexpr int kPageBoxWidth = 34;

QToolButton *toolBarButton(QWidget *parent, const char *name, const QString &caption,
                           const QString &hint, const QIcon &glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(glyph);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(65, 50);
    // Clicking a button leaves the focus in the page box, so its keys go on moving the pages.
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, kNavy);
    button->setPalette(palette);
    return button;
}

// One of the window's own glyphs (the 2x picture beside it serves high-density screens).
QIcon glyph(const char *name)
{
    return QIcon(QStringLiteral(":/preview/icons/%1.png").arg(QLatin1String(name)));
}

// Three bars of the Okabe–Ito blue: the chart button's glyph, drawn rather than taken from a theme.
QIcon chartGlyph()
{
    // Drawn at 48 px, twice the 24 px the tool bar shows, to stay sharp on dense screens. The bars
    // end together at y = 44 (26 + 18, 10 + 34, 18 + 26), where the black base line starts.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor blue(0x00, 0x72, 0xB2);
    painter.fillRect(QRect(6, 26, 10, 18), blue);
    painter.fillRect(QRect(19, 10, 10, 34), blue);
    painter.fillRect(QRect(32, 18, 10, 26), blue);
    painter.fillRect(QRect(3, 44, 42, 2), Qt::black);
    return QIcon(pixmap);
}

QToolButton *pageButton(QWidget *parent, const char *name, const QString &hint, const QIcon &glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(glyph);
    button->setAutoRaise(true);
    button->setFixedSize(25, 25);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame *groupPanel(QWidget *parent, const char *name, QSize size)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The size is fixed, so a control that grows inside needs its panel widened by hand, as
    // buildZoom and fitPageBox do.
    panel->setFixedSize(size);
    return panel;
}

QLabel *groupCaption(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kNavy);
    label->setPalette(palette);
    return label;
}

QAction *menuEntry(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    return action;
}

QAction *menuSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    return separator;
}

} // namespace

// A QPointer turns null by itself when the window is destroyed, so code holding on to this name
// can test it.
QPointer<TF_Preview> F_Preview;

TF_Preview::TF_Preview(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    // Creation order is the focus order: the page box is the first control that takes the focus.
    buildToolBar();
    ppViewer1 = new preview::PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->printer().setChartOffered(true);
    buildAids();
    buildStatusBar();
    // Comes after the other builders: it installs its key filter on the child widgets that exist
    // at that moment, and a control made later would miss it.
    buildPopupMenu();

    // The aids beside the pages are as wide as the user drags them, and stay so from one preview
    // to the next.
    m_panels = new QSplitter(Qt::Horizontal, this);
    m_panels->setObjectName(QStringLiteral("Panels"));
    m_panels->setChildrenCollapsible(false);
    m_panels->addWidget(Outline1);
    m_panels->addWidget(Thumbnails1);
    m_panels->addWidget(ppViewer1);
    m_panels->addWidget(Grafico1);
    // Index 2 is ppViewer1 in the order added above: extra width goes to the pages while the aids
    // keep theirs. A panel added before it changes this number.
    m_panels->setStretchFactor(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(m_toolBarEdge);
    layout->addWidget(m_panels, 1);
    layout->addWidget(SearchBar1);
    layout->addWidget(Panel1);

    connectHandlers();
}

void TF_Preview::buildToolBar()
{
    // A plain strip rather than a tool bar: a tool bar would fold the page box away into an
    // overflow menu in a narrow window, and the page box must always be there to take the focus.
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setAutoFillBackground(true);
    QPalette strip = ToolBar1->palette();
    strip.setColor(QPalette::Window, Qt::white);
    ToolBar1->setPalette(strip);
    ToolBar1->setFrameShape(QFrame::NoFrame);

    B_Sair = toolBarButton(ToolBar1, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), glyph("sair"));
    B_Imprime = toolBarButton(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"), glyph("imprime"));
    B_Exporta = toolBarButton(ToolBar1, "B_Exporta", QStringLiteral("E&xporta"),
                              QStringLiteral("Salvar o relatório como planilha, PDF ou CSV"), glyph("exporta"));
    ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);
    ToolButton7->setFixedSize(8, 50);

    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(2);
    // Both calls create their group inside Panel4 and set Panel2 and Panel3, so Panel4 must exist
    // before them and its width can be worked out only after them.
    groups->addWidget(buildPagination());
    // With the groups at 155 and 138 px and the gap of 2, Panel4 comes out 295 px wide.
    groups->addWidget(buildZoom());
    // Just as wide as its two groups: the classic 543 px left empty room that pushed the window
    // past a 1024-pixel screen once the aids' buttons joined the strip.
    Panel4->setFixedSize(Panel2->width() + groups->spacing() + Panel3->width(), 50);

    auto *row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addWidget(B_Sair);
    row->addWidget(B_Imprime);
    row->addWidget(B_Exporta);
    row->addWidget(ToolButton7);
    row->addWidget(Panel4);

    // The navigation aids: panels beside the pages and the search box, shown on demand.
    ToolButton8 = new QFrame(ToolBar1);
    ToolButton8->setObjectName(QStringLiteral("ToolButton8"));
    ToolButton8->setFrameShape(QFrame::VLine);
    ToolButton8->setFrameShadow(QFrame::Sunken);
    ToolButton8->setFixedSize(8, 50);
    B_Estrutura = toolBarButton(ToolBar1, "B_Estrutura", QStringLiteral("Es&trutura"),
                                QStringLiteral("Mostrar ou ocultar os grupos do relatório"),
                                style()->standardIcon(QStyle::SP_FileDialogListView));
    B_Miniaturas = toolBarButton(ToolBar1, "B_Miniaturas", QStringLiteral("Mi&niaturas"),
                                 QStringLiteral("Mostrar ou ocultar as miniaturas das páginas"),
                                 style()->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Localiza = toolBarButton(ToolBar1, "B_Localiza", QStringLiteral("&Localiza"),
                               QStringLiteral("Localizar um texto no relatório (Ctrl+F)"),
                               QIcon::fromTheme(QStringLiteral("edit-find"),
                                                style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    B_Grafico = toolBarButton(ToolBar1, "B_Grafico", QStringLiteral("&Gráfico"),
                              QStringLiteral("Mostrar ou ocultar os gráficos do relatório"), chartGlyph());
    for (QToolButton *toggle : {B_Estrutura, B_Grafico, B_Miniaturas, B_Localiza}) {
        // A checkable button flips before it emits clicked, so the click handlers read the new
        // state with isChecked.
        toggle->setCheckable(true);
        toggle->setFixedSize(80, 50); // their captions are longer than the classic buttons'
    }
    row->addWidget(ToolButton8);
    row->addWidget(B_Estrutura);
    row->addWidget(B_Grafico);
    row->addWidget(B_Miniaturas);
    row->addWidget(B_Localiza);
    row->addStretch(1);

    // The strip's bottom edge line.
    auto *edge = new QFrame(this);
    edge->setObjectName(QStringLiteral("ToolBar1Edge"));
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Sunken);
    m_toolBarEdge = edge;
}

QFrame *TF_Preview::buildPagination()
{
    // The row needs 4 * 25 for the buttons, 34 for the page box, 4 gaps of 1 and margins of 3 + 3:
    // 144 of the 155 px.
    Panel2 = groupPanel(Panel4, "Panel2", QSize(155, 49));
    Label2 = groupCaption(Panel2, "Label2", QStringLiteral("Paginação"));
    SpeedButton3 = pageButton(Panel2, "SpeedButton3", QStringLiteral("Primeira página"), glyph("primeira"));
    SpeedButton4 = pageButton(Panel2, "SpeedButton4", QStringLiteral("Página anterior"), glyph("anterior"));

    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedSize(kPageBoxWidth, 24);
    NumEdit1->setAlignment(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    QFont font = NumEdit1->font();
    font.setBold(true);
    font.setPointSize(10);
    NumEdit1->setFont(font);

    SpeedButton5 = pageButton(Panel2, "SpeedButton5", QStringLiteral("Próxima página"), glyph("proxima"));
    SpeedButton6 = pageButton(Panel2, "SpeedButton6", QStringLiteral("Última página"), glyph("ultima"));

    auto *column = new QVBoxLayout(Panel2);
    column->setContentsMargins(3, 1, 3, 2);
    column->setSpacing(1);
    column->addWidget(Label2);
    auto *row = new QHBoxLayout;
    row->setSpacing(1);
    for (QWidget *control : {static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(SpeedButton4),
                             static_cast<QWidget *>(NumEdit1), static_cast<QWidget *>(SpeedButton5),
                             static_cast<QWidget *>(SpeedButton6)})
        row->addWidget(control);
    column->addLayout(row);
    return Panel2;
}

QFrame *TF_Preview::buildZoom()
{
    Panel3 = groupPanel(Panel4, "Panel3", QSize(138, 49));
    Label3 = groupCaption(Panel3, "Label3", QStringLiteral("Zoom"));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false); // the user can only pick an entry
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // AdrockComboBox1Change tells the entries apart by these very texts, so a caption changed here
    // must change there too. The first entry is the one FormShow selects.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"),
                               QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                               QStringLiteral("100%"), QStringLiteral("150%")});
    // 124 px at least, and as wide as its longest entry needs in the font it is shown with.
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AdrockComboBox1->setFixedWidth(std::max(124, AdrockComboBox1->sizeHint().width()));
    // The 14 px leave room for the margins and the frame: a box of 150 px makes the panel 164
    // wide, one of 124 leaves it at 138.
    Panel3->setFixedWidth(std::max(Panel3->width(), AdrockComboBox1->width() + 14));

    auto *column = new QVBoxLayout(Panel3);
    column->setContentsMargins(3, 1, 3, 2);
    column->setSpacing(1);
    column->addWidget(Label3);
    column->addWidget(AdrockComboBox1, 0, Qt::AlignHCenter);
    return Panel3;
}

void TF_Preview::buildAids()
{
    Outline1 = new preview::OutlinePanel(this);
    Outline1->hide();
    Grafico1 = new preview::ChartPanel(this);
    Grafico1->hide();
    Thumbnails1 = new preview::ThumbnailStrip(this);
    Thumbnails1->hide();
    SearchBar1 = new preview::SearchBar(this);
    SearchBar1->hide();
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    // An interval of 0 fires once the event loop has handled what is waiting, and single shot
    // means that searchOn has to start it again for each further slice.
    m_searchTimer->setInterval(0);

    // These actions are in no menu; adding them to the window itself is what makes their keys
    // work.
    const auto windowAction = [this](const char *name, const QString &text, const QKeySequence &keys) {
        auto *action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        addAction(action);
        return action;
    };
    Localiza1 = windowAction("Localiza1", QStringLiteral("Localizar"), QKeySequence(Qt::CTRL | Qt::Key_F));
    LocalizaProxima1 = windowAction("LocalizaProxima1", QStringLiteral("Próxima ocorrência"), QKeySequence(Qt::Key_F3));
    LocalizaAnterior1 = windowAction("LocalizaAnterior1", QStringLiteral("Ocorrência anterior"),
                                     QKeySequence(Qt::SHIFT | Qt::Key_F3));
}

void TF_Preview::buildStatusBar()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont font = L_Status->font();
    font.setBold(true);
    L_Status->setFont(font);
    QPalette palette = L_Status->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(palette);
    auto *layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(L_Status);
}

void TF_Preview::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = menuEntry(PopupMenu1, "Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    // No shortcut of its own: the menu's keys stay as they were.
    Exporta1 = menuEntry(PopupMenu1, "Exporta1", QStringLiteral("Exporta ..."), QKeySequence());
    N1 = menuSeparator(PopupMenu1, "N1");
    Irparapgina1 = menuEntry(PopupMenu1, "Irparapgina1", QStringLiteral("Ir para página ..."),
                             QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = menuEntry(PopupMenu1, "Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    N3 = menuSeparator(PopupMenu1, "N3");
    Sair1 = menuEntry(PopupMenu1, "Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));

    // As the window's context menu its keys work wherever the focus is inside the window.
    const QList<QAction *> entries{Imprime1, Irparapgina1, Zoom1, Sair1};
    addActions(entries);
    auto *filter = new preview::MenuShortcutFilter(entries + QList<QAction *>{Localiza1, LocalizaProxima1, LocalizaAnterior1}, this);
    // The search box has its own use for Esc, which is also the shortcut of Sair1. Qt runs the
    // filter installed last first, so this one sees the key before the bar's own filter does.
    filter->leaveKeysTo(SearchBar1->edit(), QKeySequence(Qt::Key_Escape));
    // findChildren goes through all levels, so the page box inside its nested panels is covered
    // too.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(filter);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });
}

void TF_Preview::connectHandlers()
{
    NumEdit1->installEventFilter(this);
    guardedConnect(NumEdit1, &TNumEdit::entered, this, &TF_Preview::NumEdit1Enter);
    guardedConnect(NumEdit1, &TNumEdit::exited, this, &TF_Preview::NumEdit1Exit);
    guardedConnect(NumEdit1, &TNumEdit::keyDown, this, &TF_Preview::NumEdit1KeyDown);
    // activated comes from the user's choice alone, also when the same entry is picked again, and
    // not from the setCurrentIndex in FormShow.
    guardedConnect(AdrockComboBox1, &QComboBox::activated, this, &TF_Preview::AdrockComboBox1Change);
    guardedConnect(ppViewer1, &preview::PageViewer::pageChanged, this, &TF_Preview::ppViewer1PageChange);
    guardedConnect(ppViewer1, &preview::PageViewer::statusChanged, this, &TF_Preview::ppViewer1StatusChange);
    guardedConnect(SpeedButton3, &QToolButton::clicked, this, &TF_Preview::SpeedButton3Click);
    guardedConnect(SpeedButton4, &QToolButton::clicked, this, &TF_Preview::SpeedButton4Click);
    guardedConnect(SpeedButton5, &QToolButton::clicked, this, &TF_Preview::SpeedButton5Click);
    guardedConnect(SpeedButton6, &QToolButton::clicked, this, &TF_Preview::SpeedButton6Click);
    guardedConnect(B_Imprime, &QToolButton::clicked, this, &TF_Preview::B_ImprimeClick);
    guardedConnect(B_Exporta, &QToolButton::clicked, this, &TF_Preview::B_ExportaClick);
    guardedConnect(Exporta1, &QAction::triggered, this, &TF_Preview::Exporta1Click);
    guardedConnect(B_Sair, &QToolButton::clicked, this, &TF_Preview::B_SairClick);
    guardedConnect(B_Estrutura, &QToolButton::clicked, this, &TF_Preview::B_EstruturaClick);
    guardedConnect(B_Grafico, &QToolButton::clicked, this, &TF_Preview::B_GraficoClick);
    guardedConnect(Grafico1, &preview::ChartPanel::pageChosen, this, &TF_Preview::AidsPageChosen);
    guardedConnect(B_Miniaturas, &QToolButton::clicked, this, &TF_Preview::B_MiniaturasClick);
    guardedConnect(B_Localiza, &QToolButton::clicked, this, &TF_Preview::B_LocalizaClick);
    guardedConnect(Localiza1, &QAction::triggered, this, &TF_Preview::Localiza1Click);
    guardedConnect(SearchBar1, &preview::SearchBar::closeRequested, this, &TF_Preview::SearchBar1Close);
    guardedConnect(SearchBar1, &preview::SearchBar::stopRequested, this, &TF_Preview::stopSearch);
    guardedConnect(SearchBar1, &preview::SearchBar::textEdited, this, &TF_Preview::stopSearch);
    guardedConnect(m_searchTimer, &QTimer::timeout, this, &TF_Preview::searchOn);
    guardedConnect(LocalizaProxima1, &QAction::triggered, this, &TF_Preview::LocalizaProxima1Click);
    guardedConnect(LocalizaAnterior1, &QAction::triggered, this, &TF_Preview::LocalizaAnterior1Click);
    // The bar's buttons and Enter share the handlers of F3 and Shift+F3, so they step by the same
    // rules.
    guardedConnect(SearchBar1, &preview::SearchBar::findNext, this, &TF_Preview::LocalizaProxima1Click);
    guardedConnect(SearchBar1, &preview::SearchBar::findPrevious, this, &TF_Preview::LocalizaAnterior1Click);
    guardedConnect(Outline1, &preview::OutlinePanel::groupChosen, this, &TF_Preview::Outline1GroupChosen);
    guardedConnect(Thumbnails1, &preview::ThumbnailStrip::pageChosen, this, &TF_Preview::AidsPageChosen);
    guardedConnect(Imprime1, &QAction::triggered, this, &TF_Preview::Imprime1Click);
    guardedConnect(Irparapgina1, &QAction::triggered, this, &TF_Preview::Irparapgina1Click);
    guardedConnect(Zoom1, &QAction::triggered, this, &TF_Preview::Zoom1Click);
    guardedConnect(Sair1, &QAction::triggered, this, &TF_Preview::Sair1Click);
}

void TF_Preview::setReport(report::PageSource &report)
{
    // The viewer comes first, as refreshAids reads the report back from it.
    ppViewer1->setReport(&report);
    refreshAids();
}

// Brings the aids in line with the viewer's report. Runs when a report is set, possibly before it
// has pages, and again after generating, whether that succeeded or threw, since a stopped report
// still has pages to offer.
void TF_Preview::refreshAids()
{
    const auto *band = dynamic_cast<const report::BandReport *>(ppViewer1->report());
    // Stays null for a report that is not a BandReport or has no pages yet; the outline and the
    // charts are then emptied and the search gets nothing to look through. The pointer is
    // borrowed, so the report must live as long as the window uses it.
    m_pages = band && (band->isGenerated() || band->isStopped()) ? band : nullptr;
    // Before the pages are swapped, so that no slice of a running search goes on over the old
    // ones.
    stopSearch();
    m_search.setPages(m_pages);
    ppViewer1->clearHighlight();
    Outline1->setEntries(m_pages ? report::GroupOutline::entries(m_pages->groupMarks()) : QVector<report::OutlineEntry>{});
    // The thumbnails work from the PageSource itself, so a report that is not a BandReport has
    // them too.
    Thumbnails1->setSource(ppViewer1->report());
    Grafico1->setReport(m_pages ? band : nullptr);
    fitPageBox();
}

void TF_Preview::fitPageBox()
{
    // Wide enough to take and show the report's last page number, with its separators.
    const int count = std::max(1, ppViewer1->pageCount());
    // For 1234 pages both the form with the locale's separator and the bare digits are measured,
    // and the wider one counts.
    const int wanted = std::max({kPageBoxWidth, NumEdit1->widthFor(QLocale().toString(count)),
                                 NumEdit1->widthFor(QString::number(count))});
    // Negative when a shorter report follows a longer one. The page box and the two panels around
    // it have fixed widths, so the same difference goes to each: a box going from 34 to 50 takes
    // Panel2 from 155 to 171 and adds 16 to Panel4.
    const int grow = wanted - NumEdit1->width();
    if (grow == 0)
        return;
    NumEdit1->setFixedWidth(wanted);
    Panel2->setFixedWidth(Panel2->width() + grow);
    Panel4->setFixedWidth(Panel4->width() + grow);
}

void TF_Preview::setLineDetail(std::shared_ptr<preview::LineDetail> detail)
{
    new preview::LineDetailPointer(ppViewer1, PopupMenu1, std::move(detail));
}

// Shows the report modally and returns when the window is closed. The pages need not exist yet:
// showing the window puts the focus in the page box, and that starts the generation.
void TF_Preview::Execute(report::PageSource &report)
{
    setReport(report);
    // Without a window manager nothing maximises the window: give it the screen's work area first.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored.
    // Running FormShow for it would clear m_executed, and the next entry into the page box would
    // generate the report again.
    if (!event->spontaneous())
        runGuarded([this] { FormShow(); });
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    // The page box reports no enter when the focus only comes back with its window; but when the
    // window first shows, that is the page box's first focus, and the report is generated then.
    if (watched == NumEdit1 && event->type() == QEvent::FocusIn && !m_executed
        && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
        runGuarded([this] { NumEdit1Enter(); });
    // The event is passed on in either case, so the page box still handles its focus as usual.
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Minimising can hide the window too, but the user is not done with it; the widths are stored
    // when the program hides it.
    if (event->spontaneous())
        return;
    // Covers these aids when still open at closing; one closed earlier had its width stored by
    // showAid.
    for (QWidget *panel : {static_cast<QWidget *>(Outline1), static_cast<QWidget *>(Thumbnails1)})
        if (panel->isVisible())
            librarySettings()->setValue(widthKey(panel), panel->width());
}

// Shows or hides one aid and moves the room between it and the pages, leaving the sizes asked for
// the other panels as they are.
void TF_Preview::showAid(QWidget *panel, bool shown)
{
    if (!shown) {
        // Read while the aid is still on screen, and skipped when it was not, so that a width the
        // user did not see does not replace the stored one.
        if (panel->isVisible())
            librarySettings()->setValue(widthKey(panel), panel->width());
        panel->hide();
        return;
    }
    // Shown before the sizes are read, as a splitter reports a hidden panel as 0 wide. The
    // outline's upper limit is held at 280 or more because clamp needs its limits in order: a 600
    // px splitter would give 600 / 3 = 200, under the lower limit.
    panel->show();
    // The charts take two fifths of the room at first, as they need width to be read.
    const int defaultWidth = panel == Outline1   ? std::clamp(Outline1->namesWidth(), 280, std::max(280, m_panels->width() / 3))
                             : panel == Grafico1 ? std::max(300, m_panels->width() * 2 / 5)
                                                 : panel->sizeHint().width();
    // A stored width wins over the default, which counts just until one has been stored for this
    // aid.
    const int wanted = librarySettings()->value(widthKey(panel), defaultWidth).toInt();
    QList<int> sizes = m_panels->sizes();
    const int index = m_panels->indexOf(panel);
    const int pages = m_panels->indexOf(ppViewer1);
    // The pages give up what the aid takes: with 900 px for the pages, 0 for the aid and 280
    // wanted, they keep 620. The floor of 100 keeps a very wide aid from pushing them out;
    // setSizes then fits the sizes to the splitter's real width.
    sizes[pages] = std::max(100, sizes[pages] + sizes[index] - wanted);
    sizes[index] = wanted;
    m_panels->setSizes(sizes);
}

void TF_Preview::FormShow()
{
    // Each new showing of the window generates its report afresh.
    m_executed = false;
    // Matches the viewer's initial zoom; set in code, it changes no zoom.
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::NumEdit1Enter()
{
    if (m_executed)
        return;
    // Marked before generating: the progress shown while generating processes events, and a focus
    // coming back meanwhile must not start a second generation.
    m_executed = true;
    try {
        ppViewer1->generate();
    } catch (...) {
        // Cleared so that entering the box again makes another attempt. The aids are refreshed
        // before the error goes on, as the report may have stopped with some pages done.
        m_executed = false;
        refreshAids();
        throw;
    }
    refreshAids();
}

void TF_Preview::NumEdit1Exit()
{
    // Runs on leaving the box and, through NumEdit1KeyDown, on Enter, so the number typed takes
    // effect either way.
    ppViewer1->gotoPage(preview::pageNumberFromValue(NumEdit1->Value()));
}

void TF_Preview::NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    const int bottom = vertical->maximum();
    // The mask drops the keypad flag, so Ctrl+Home on the numeric keypad counts as well, while
    // Ctrl+Shift+Home does not and just scrolls to the top.
    const bool onlyCtrl = (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                          == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        // At the top the key turns to the previous page and starts at its bottom, so reading goes
        // on backwards. On a page that fits the window the range is 0 to 0, so no scrolling comes
        // before the turn.
        if (vertical->value() == 0) {
            ppViewer1->priorPage();
            // The maximum is read afresh, as the page just shown may have another height than the
            // one left.
            vertical->setValue(vertical->maximum());
        } else {
            // The scroll bar keeps values within its range: with a step of 20 and a value of 150,
            // 150 - 200 ends at 0, and the next press turns the page.
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_PageDown:
        // The mirror of PageUp: from the bottom it goes on at the top of the next page.
        if (vertical->value() == bottom) {
            ppViewer1->nextPage();
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_Home:
        if (onlyCtrl)
            ppViewer1->firstPage();
        else
            vertical->setValue(0);
        break;
    case Qt::Key_End:
        if (onlyCtrl)
            ppViewer1->lastPage();
        else
            vertical->setValue(bottom);
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    default:
        break;
    }
    // The key is not consumed: the page box acts on it as well.
}

void TF_Preview::AdrockComboBox1Change()
{
    const QString entry = AdrockComboBox1->currentText();
    if (entry == QStringLiteral("Largura da Página"))
        ppViewer1->setZoomSetting(preview::ZoomSetting::zsPageWidth);
    else if (entry == QStringLiteral("Página Inteira"))
        ppViewer1->setZoomSetting(preview::ZoomSetting::zsWholePage);
    else if (entry == QStringLiteral("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else if (entry.endsWith(QLatin1Char('%'))) {
        bool ok = false;
        // "75%" loses its last character and becomes 75; an entry that gives no positive number
        // changes no zoom.
        const int percentage = entry.chopped(1).toInt(&ok);
        if (ok && percentage > 0)
            ppViewer1->setZoomPercentage(percentage);
    }
    // Back to the page box, so that the arrow and page keys move the report and not the zoom list.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1PageChange()
{
    NumEdit1->setValue(ppViewer1->absolutePageNo());
    // A hidden strip is left alone; B_MiniaturasClick marks the current page when it opens.
    if (Thumbnails1->isVisible())
        Thumbnails1->setCurrentPage(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->status());
}

void TF_Preview::SpeedButton3Click() { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click() { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click() { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click() { ppViewer1->lastPage(); }

void TF_Preview::B_ImprimeClick() { ppViewer1->print(); }
// Closing ends the exec in Execute, and hideEvent stores the widths of open aids on the way.
void TF_Preview::B_SairClick() { close(); }
// Going through the button's click gives the menu entry the same path as the button, and a
// disabled button would refuse both.
void TF_Preview::Exporta1Click() { B_Exporta->click(); }

void TF_Preview::B_EstruturaClick() { showAid(Outline1, B_Estrutura->isChecked()); }
void TF_Preview::B_GraficoClick() { showAid(Grafico1, B_Grafico->isChecked()); }

void TF_Preview::B_MiniaturasClick()
{
    showAid(Thumbnails1, B_Miniaturas->isChecked());
    if (Thumbnails1->isVisible())
        Thumbnails1->setCurrentPage(ppViewer1->absolutePageNo());
}

// Acts on the button's checked state, whether a click or code set it. setChecked emits no clicked,
// so Localiza1Click and SearchBar1Close call this themselves.
void TF_Preview::B_LocalizaClick()
{
    if (B_Localiza->isChecked()) {
        SearchBar1->open();
    } else {
        // Stopped first, or the slices would go on and highlight an occurrence with the bar
        // closed.
        stopSearch();
        SearchBar1->hide();
        ppViewer1->clearHighlight();
    }
}

void TF_Preview::Localiza1Click()
{
    // Set rather than toggled: Ctrl+F with the bar already open selects its text again instead of
    // closing it.
    B_Localiza->setChecked(true);
    B_LocalizaClick();
}

void TF_Preview::SearchBar1Close()
{
    // Asked before the bar is hidden, as hiding moves the focus elsewhere. A focus that was
    // outside the bar stays where it is.
    const bool hadFocus = SearchBar1->isAncestorOf(focusWidget());
    B_Localiza->setChecked(false);
    B_LocalizaClick();
    // The keys go back to the pages.
    if (hadFocus)
        NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::LocalizaProxima1Click() { findStep(1); }
void TF_Preview::LocalizaAnterior1Click() { findStep(-1); }

// Takes one step, 1 forwards or -1 backwards, or starts a search when the text is new; with no
// text it just opens the bar. The search starts from the page on screen and counts pages from 0,
// so page 5 goes in as 4.
void TF_Preview::findStep(int direction)
{
    const QString text = SearchBar1->text();
    if (text.isEmpty()) {
        B_Localiza->setChecked(true);
        SearchBar1->open();
        return;
    }
    if (m_search.isSearching(text))
        return; // its first occurrence shows as soon as it is found
    if (text != m_search.needle()) {
        m_search.start(text, direction, ppViewer1->absolutePageNo() - 1);
        ppViewer1->clearHighlight();
        SearchBar1->setSearching(true);
        ppViewer1->setCursor(Qt::BusyCursor);
        // The first slice runs at once, so an occurrence found quickly shows without waiting for
        // the timer.
        searchOn();
        return;
    }
    // The text is the one already searched for, so this is a single step from the current page,
    // with no slices and no busy cursor.
    showFound(direction > 0 ? m_search.next(text, ppViewer1->absolutePageNo() - 1)
                            : m_search.previous(text, ppViewer1->absolutePageNo() - 1));
}

// Runs one slice of the search, then either books the next one or puts the window back to rest.
// findStep calls it for the first slice and the timer for the others.
void TF_Preview::searchOn()
{
    QElapsedTimer slice;
    slice.start();
    std::optional<report::TextMatch> found;
    // The clock is read between calls to advance, so a slice can pass 40 ms by the length of one
    // call. Larger steps would make the window answer later.
    while (m_search.isRunning() && slice.elapsed() < 40)
        if (auto match = m_search.advance(16))
            found = match;
    // Before the status texts below, since showing an occurrence moves the viewer, whose page
    // status would cover them.
    if (found)
        showFound(found);
    if (m_search.isRunning()) {
        L_Status->setText(m_search.status());
        // Going back to the event loop here lets Esc, the stop button and typing get through
        // between slices.
        m_searchTimer->start();
        return;
    }
    // Reached when the search has run to its end; one that is cut short is put to rest by
    // stopSearch.
    SearchBar1->setSearching(false);
    ppViewer1->unsetCursor();
    if (m_search.count() == 0)
        ppViewer1->clearHighlight();
    L_Status->setText(m_search.status());
}

void TF_Preview::stopSearch()
{
    // A timeout already booked must not start another slice.
    m_searchTimer->stop();
    SearchBar1->setSearching(false);
    ppViewer1->unsetCursor();
    // With nothing running the status line keeps its text: typing in the bar, closing it and
    // refreshAids also come through here.
    if (!m_search.isRunning())
        return;
    m_search.stop();
    L_Status->setText(m_search.status());
}

void TF_Preview::showFound(const std::optional<report::TextMatch> &match)
{
    // A match counts pages from 0 and the viewer from 1, so a match on page 4 shows page 5.
    // Without m_pages there is nothing to measure its rectangle on, and the old highlight goes.
    if (match && m_pages)
        ppViewer1->showHighlight(match->page + 1, report::TextSearch::matchRectMm(*m_pages, *match));
    else
        ppViewer1->clearHighlight();
    // After the viewer's own page status, which moving to the occurrence's page has just set.
    L_Status->setText(m_search.status());
}

void TF_Preview::AidsPageChosen(int absolutePageNo)
{
    // Serves both the thumbnails and the charts.
    ppViewer1->gotoPage(absolutePageNo);
}

void TF_Preview::Outline1GroupChosen(int absolutePageNo, qreal topMm)
{
    ppViewer1->showPosition(absolutePageNo, topMm);
}

void TF_Preview::B_ExportaClick()
{
    if (report::PageSource *pages = ppViewer1->report()) {
        const QString file = m_export.run(*pages, this);
        // Empty means the user cancelled, and the status line stays as it was. A failed write
        // throws instead, which skips the message too.
        if (file.isEmpty())
            return;
        QString done = QStringLiteral("Relatório exportado para %1").arg(QDir::toNativeSeparators(file));
        // A stopped report may be exported in part; what the file holds of it then follows the
        // name in brackets.
        if (const QString scope = m_export.lastScope(); !scope.isEmpty())
            done += QStringLiteral(" (%1)").arg(scope);
        L_Status->setText(done);
    }
}
void TF_Preview::Imprime1Click() { B_Imprime->click(); }
// Moves the focus alone: the page changes once the number is confirmed with Enter or the box is
// left.
void TF_Preview::Irparapgina1Click() { NumEdit1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::Zoom1Click() { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::Sair1Click() { B_Sair->click(); }
