/*
 * Drives the preview window as a user would, with keys, clicks and focus changes, and checks the
 * page, the scroll position, the texts and the files that result. The fixture shows the form over
 * a fake ten-page source. Showing it gives the page box its first focus, and that focus generates
 * the report, so a test body starts with page 1 ready. Sounds, failures and print dialogs are
 * caught by replaceable hooks, which must be in place before the window is shown. The last two
 * tests need another start, a modal run and a failing source, so they build their own form.
 */
#include "FakePageSource.h"
#include "PdfInfo.h"
#include "framework/LibraryApplication.h"
#include "framework/SystemBeep.h"
#include "framework/TNumEdit.h"
#include "framework/preview/PageViewer.h"
#include "framework/preview/U_Preview.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using preview::PrintOffer;

namespace {

// The source is declared before the form, so the form is destroyed first and its report is still
// there while it goes.
struct PreviewWindow : ::testing::Test
{
    FakePageSource source{10};
    TF_Preview form;
    QStringList failures;
    int beeps = 0;
    int printDialogs = 0;

    // The hooks come before setReport and show because generation already runs while the window
    // becomes active, and a failure there must land in the list. If the window never becomes
    // active, the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        SystemBeep::setSound([this] { ++beeps; });
        LibraryApplication::setOnException(
            [this](const std::exception_ptr &f) { failures << LibraryApplication::failureText(f); });
        // The print dialog is answered "cancel", unless a test chooses otherwise.
        form.ppViewer1->printer().setDialogStep([this](QPrinter &, const PrintOffer &, QWidget *) {
            // Returning false is the dialog's cancel, so a test that prints by key only raises
            // this count and sends nothing to a printer.
            ++printDialogs;
            return false;
        });
        form.setReport(source);
        form.resize(900, 700);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override
    {
        // Both hooks are static and hold this fixture's address, so they are emptied before the
        // fixture is destroyed. Otherwise the next beep or failure in the process would write into
        // a dead object.
        SystemBeep::setSound({});
        LibraryApplication::setOnException({});
    }

    QScrollBar *vertical() const { return form.ppViewer1->verticalScrollBar(); }
    QScrollBar *horizontal() const { return form.ppViewer1->horizontalScrollBar(); }
    int page() const { return form.ppViewer1->absolutePageNo(); }
    // The key goes straight to the given widget, or to the page box when none is given, whichever
    // control has the focus.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget *to = nullptr)
    {
        QTest::keyClick(to ? to : form.NumEdit1, Qt::Key(key), modifiers);
    }
    // The fatal check leaves only this helper, not the test that called it, so a missing entry is
    // reported here and the caller carries on with the old zoom.
    void pickZoom(const QString &entry)
    {
        const int index = form.AdrockComboBox1->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        // Setting the index by code does not emit activated, which Qt keeps for a choice made by
        // the user, hence the explicit emit that follows.
        form.AdrockComboBox1->setCurrentIndex(index);
        emit form.AdrockComboBox1->activated(index); // as when the user picks it from the list
        // Lets pending layout and scroll bar events run, so that callers measure the geometry of
        // the new zoom.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(PreviewWindow, GeneratesOnceWhenThePageBoxFirstGetsTheFocus)
{
    EXPECT_TRUE(form.NumEdit1->hasFocus());
    EXPECT_TRUE(form.Executed());
    EXPECT_EQ(source.generateCalls, 1);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(form.NumEdit1->Value(), 1);
    EXPECT_EQ(form.L_Status->text(), QStringLiteral("Página 1 de 10"));
    EXPECT_EQ(form.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));

    // The focus leaves the page box and returns twice, first directly and then by Ctrl+Z and
    // Ctrl+G. The count at the end must still be 1, since only the first focus generates.
    form.AdrockComboBox1->setFocus(Qt::TabFocusReason);
    form.NumEdit1->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(form.AdrockComboBox1->hasFocus());
    key(Qt::Key_G, Qt::ControlModifier, form.AdrockComboBox1);
    EXPECT_TRUE(form.NumEdit1->hasFocus());
    EXPECT_EQ(source.generateCalls, 1);
}

TEST_F(PreviewWindow, ZoomEntriesSetThePageGeometryAndReturnToThePageBox)
{
    preview::PageViewer *viewer = form.ppViewer1;

    pickZoom(QStringLiteral("Página Inteira"));
    EXPECT_TRUE(form.NumEdit1->hasFocus());
    // The viewport shrunk by 30 pixels on each side must still contain the page, so a whole page
    // keeps at least that margin all round.
    EXPECT_TRUE(viewer->viewport()->rect().adjusted(30, 30, -30, -30).contains(viewer->pageRect()))
        << viewer->viewport()->width() << "x" << viewer->viewport()->height() << " " << viewer->pageRect().x()
        << "," << viewer->pageRect().y() << " " << viewer->pageRect().width() << "x" << viewer->pageRect().height();

    pickZoom(QStringLiteral("Largura da Página"));
    // The 60 is the same 30 pixel margin, taken once on the left and once on the right.
    EXPECT_EQ(viewer->pageRect().width(), viewer->viewport()->width() - 60);

    // Expected size of an A4 page, 210 by 297 mm, in pixels. At 96 dpi and 100% that is 793.7 by
    // 1122.5, rounded to 794 by 1123; at 50% it is 397 by 561. The percentage is applied before
    // rounding, so rounding 100% first and halving it could differ by a pixel.
    const auto atPercent = [&](int percent) {
        return QSize(std::lround(210 / 25.4 * viewer->logicalDpiX() * percent / 100),
                     std::lround(297 / 25.4 * viewer->logicalDpiY() * percent / 100));
    };
    struct Case { const char *entry; int percent; };
    for (const Case &c : {Case{"Tamanho Normal", 100}, Case{"10%", 10}, Case{"25%", 25}, Case{"50%", 50},
                          Case{"75%", 75}, Case{"100%", 100}, Case{"150%", 150}}) {
        // Moves the focus away first, so that finding it in the page box afterwards proves that
        // the pick brought it back.
        form.AdrockComboBox1->setFocus(Qt::TabFocusReason);
        pickZoom(QString::fromUtf8(c.entry));
        EXPECT_EQ(viewer->pageRect().size(), atPercent(c.percent)) << c.entry;
        EXPECT_EQ(viewer->zoomPercentage(), c.percent) << c.entry;
        EXPECT_TRUE(form.NumEdit1->hasFocus()) << c.entry;
    }
    // Relies on 150% being the last case of the loop. At 96 dpi that page is 1191 pixels wide, in
    // a window of 900.
    EXPECT_TRUE(horizontal()->isVisible()); // 150% is wider than the window
    EXPECT_EQ(source.generateCalls, 1);
}

// The window draws with its own glyphs, whatever the desktop's icon theme holds, and its zoom list
// is wide enough for its longest entry.
TEST_F(PreviewWindow, OwnGlyphsAndAZoomListWideEnoughForItsEntries)
{
    const struct { QToolButton *button; const char *glyph; } buttons[] = {
        {form.B_Imprime, "imprime"},       {form.B_Sair, "sair"},          {form.SpeedButton3, "primeira"},
        {form.SpeedButton4, "anterior"},   {form.SpeedButton5, "proxima"}, {form.SpeedButton6, "ultima"},
    };
    for (const auto &b : buttons) {
        const QString file = QStringLiteral(":/preview/icons/%1.png").arg(QLatin1String(b.glyph));
        // A missing resource gives a null image, and two empty pixmaps would compare equal below,
        // so the file has to be proved readable first.
        ASSERT_FALSE(QImage(file).isNull()) << b.glyph;
        const QSize size = b.button->iconSize();
        // Both sides are rendered at the button's icon size, so the same scaling applies to each
        // and the pixels can be compared directly.
        EXPECT_EQ(b.button->icon().pixmap(size).toImage(), QIcon(file).pixmap(size).toImage()) << b.glyph;
    }

    QComboBox *zoom = form.AdrockComboBox1;
    QStyleOptionComboBox option;
    // The style needs the real widget's rectangle, font and state to work out the edit field,
    // which is the room left for the text beside the arrow. An entry wider than that would be cut
    // off.
    option.initFrom(zoom);
    option.editable = false;
    const QRect field = zoom->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, zoom);
    for (int i = 0; i < zoom->count(); ++i)
        EXPECT_LE(zoom->fontMetrics().horizontalAdvance(zoom->itemText(i)), field.width()) << zoom->itemText(i).toStdString();
    EXPECT_GE(zoom->width(), 124);
    EXPECT_LE(zoom->geometry().right(), form.Panel3->contentsRect().right()) << "inside its group";
}

TEST_F(PreviewWindow, PageButtonsMoveAndTheBoxFollows)
{
    struct Step { QToolButton *button; int page; };
    // Each step starts where the one before ended, so the order matters: 1 to 2, to the last page
    // 10, next stays at 10, back to 9, to the first page, and previous stays at 1.
    for (const Step &s : {Step{form.SpeedButton5, 2}, Step{form.SpeedButton6, 10}, Step{form.SpeedButton5, 10},
                          Step{form.SpeedButton4, 9}, Step{form.SpeedButton3, 1}, Step{form.SpeedButton4, 1}}) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(page(), s.page) << s.button->objectName().toStdString();
        EXPECT_EQ(form.NumEdit1->Value(), s.page);
    }
    // Clicking the buttons must not take the focus, so that a page number can be typed straight
    // after.
    EXPECT_TRUE(form.NumEdit1->hasFocus());
}

TEST_F(PreviewWindow, TypedPageIsShownOnEnterAndOnExit)
{
    // The box holds 1, and the typed digit has to replace it. Were it added, 13 or 31 would lie
    // beyond the report and show page 10 instead of 3.
    QTest::keyClicks(form.NumEdit1, QStringLiteral("3"));
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(beeps, 1); // the box then refuses the Enter character

    form.NumEdit1->selectAll();
    QTest::keyClicks(form.NumEdit1, QStringLiteral("7"));
    // Losing the focus applies the typed number just as Enter does, with no key pressed.
    form.AdrockComboBox1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(page(), 7);

    // A number beyond the report shows its last page, and the box says which.
    form.NumEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.NumEdit1, QStringLiteral("99"));
    // Key_Enter is the one on the numeric keypad and Key_Return the main one; the test uses both.
    key(Qt::Key_Enter);
    EXPECT_EQ(page(), 10);
    EXPECT_EQ(form.NumEdit1->Value(), 10);
    // So does a round number whose shortest general text would be written with an exponent.
    form.SpeedButton3->click();
    // In its shortest form 100000 is written 1e+05, which does not read as a whole number. The box
    // must hand over plain digits, which are then limited to page 10.
    form.NumEdit1->setValue(100000);
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 10);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(PreviewWindow, PastedFractionReachesTheHandlerAndKeepsThePage)
{
    // Starts from page 2 so that keeping the page can be told from falling back to page 1.
    form.SpeedButton5->click();
    // Setting the text skips the key events, so the comma gets in as it would by pasting.
    form.NumEdit1->setText(QStringLiteral("2,5"));
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 2);
    // Page 2 alone would not tell a refused 2,5 from one cut down to 2; the single failure does.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first(), QStringLiteral("'2,5' não é um número inteiro válido."));
}

TEST_F(PreviewWindow, PageKeysScrollAndCrossPages)
{
    const int step = vertical()->singleStep();
    // Measured once at page width and used for the first and last pages alike, which holds until
    // the zoom changes near the end of the test.
    const int bottom = vertical()->maximum();
    ASSERT_GT(bottom, 10 * step); // page width shows a page taller than the window

    // A page key moves ten single steps and an arrow key one. The position goes 10, 11, then 10
    // again and 0, with no change of page.
    key(Qt::Key_PageDown);
    EXPECT_EQ(vertical()->value(), 10 * step);
    key(Qt::Key_Down);
    EXPECT_EQ(vertical()->value(), 11 * step);
    key(Qt::Key_Up);
    key(Qt::Key_PageUp);
    EXPECT_EQ(vertical()->value(), 0);
    EXPECT_EQ(page(), 1);

    // At the top of the first page Page Up stays there and shows its foot.
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), bottom);
    // At the foot of a page Page Down shows the top of the next, and back.
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(vertical()->value(), 0);
    EXPECT_EQ(form.NumEdit1->Value(), 2);
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), bottom);

    // With Ctrl, End goes to the last page; alone, it only scrolls to the foot of the page shown.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(page(), 10);
    key(Qt::Key_End);
    EXPECT_EQ(vertical()->value(), bottom);
    key(Qt::Key_PageDown); // the foot of the last page: stays, back to its top
    EXPECT_EQ(page(), 10);
    EXPECT_EQ(vertical()->value(), 0);

    // Scrolls down first, so that the return to 0 can be seen. Ctrl+Shift+Home goes to the top of
    // the same page, while Ctrl+Home goes to page 1.
    key(Qt::Key_End);
    key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page(), 10);
    EXPECT_EQ(vertical()->value(), 0);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);

    pickZoom(QStringLiteral("150%"));
    // Two steps to the right must fit in the range. If the bar stopped short of them, one step
    // back would not end at exactly one step.
    ASSERT_GT(horizontal()->maximum(), 2 * horizontal()->singleStep());
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_EQ(horizontal()->value(), horizontal()->singleStep());
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(PreviewWindow, MenuKeysWorkFromEveryControl)
{
    // The casts give the braced list a single element type; the two controls are of different
    // classes. Both presses reach the fixture's dialog step, which makes the count 2.
    for (QWidget *from : {static_cast<QWidget *>(form.NumEdit1), static_cast<QWidget *>(form.AdrockComboBox1)}) {
        from->setFocus(Qt::TabFocusReason);
        key(Qt::Key_P, Qt::ControlModifier, from);
    }
    EXPECT_EQ(printDialogs, 2);

    emit form.customContextMenuRequested(QPoint(100, 200)); // a right click on the window
    // Checked right after the signal, so the menu has to open without waiting for a choice.
    EXPECT_TRUE(form.PopupMenu1->isVisible());
    // Closed here so that the Escape below meets the window and not an open menu.
    form.PopupMenu1->close();

    form.AdrockComboBox1->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Escape, Qt::NoModifier, form.AdrockComboBox1);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PreviewWindow, PrintsThePagesToAPdfFile)
{
    TempDir temp;
    const QString pdf = temp.file(QStringLiteral("preview.pdf"));
    form.ppViewer1->printer().setSuggestedFileName(pdf);
    PrintOffer offered;
    // Replaces the fixture's cancelling answer. It refers to locals of this test, so nothing may
    // print through this form once the body has ended.
    form.ppViewer1->printer().setDialogStep([&](QPrinter &printer, const PrintOffer &offer, QWidget *) {
        offered = offer;
        printer.setOutputFileName(offer.suggestedFile);
        return true;
    });
    form.SpeedButton5->click();
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(offered.pageCount, 10);
    // The offer counts pages from 1, and one click on next leads to page 2. All ten pages are
    // printed all the same, because the range is left alone.
    EXPECT_EQ(offered.currentPage, 2);
    EXPECT_EQ(PdfInfo::of(pdf).pages, 10);
    EXPECT_EQ(source.generateCalls, 1);
}

TEST_F(PreviewWindow, ExportSavesTheKindPickedAddsItsSuffixAndReportsFailures)
{
    TempDir temp;
    QStringList offered;
    QString answer = temp.file(QStringLiteral("relatorio"));
    QString picked = QStringLiteral("Texto (*.txt)");
    // Stands in for the save dialog: the return value is the file name and chosen receives the
    // filter picked. Both are read from the locals at each call, so the steps below only change
    // answer.
    form.reportExport().setFileStep([&](const QStringList &filters, QString *chosen, const QString &, QWidget *) {
        offered = filters;
        *chosen = picked;
        return answer;
    });
    QStringList written;
    // The first format really writes a PDF. The second only notes the file name, and fails when
    // the name contains cheio. It fills in the error text even when it succeeds, so the result
    // alone must decide whether a failure is reported.
    form.setExportFormats(
        {preview::ReportExport::pdfFormat(source),
         {QStringLiteral("Texto (*.txt)"), QStringLiteral("txt"), QStringLiteral("%1"),
          [&](const QString &file, const report::PageProgress &, QString *error) {
              written << file;
              *error = QStringLiteral("Disco cheio.");
              return !file.contains(u"cheio");
          }}});

    QTest::mouseClick(form.B_Exporta, Qt::LeftButton);
    EXPECT_EQ(offered, (QStringList{"Documento PDF (*.pdf)", "Texto (*.txt)"}));
    // The name was given without a suffix, so the one of the picked text format is added before
    // the writer is called.
    EXPECT_EQ(written, QStringList{answer + ".txt"});
    EXPECT_EQ(form.L_Status->text(), "Relatório exportado para " + answer + ".txt");

    answer = temp.file(QStringLiteral("paginas.pdf")); // the suffix typed wins over the kind picked
    form.Exporta1->trigger();
    EXPECT_EQ(PdfInfo::of(answer).pages, 10);

    answer = temp.file(QStringLiteral("cheio.txt"));
    QTest::mouseClick(form.B_Exporta, Qt::LeftButton);
    // The writer's own message reaches the failure handler unchanged.
    EXPECT_EQ(failures, QStringList{"Disco cheio."});

    answer.clear(); // the dialog cancelled
    QTest::mouseClick(form.B_Exporta, Qt::LeftButton);
    // The two are relatorio.txt and cheio.txt. The PDF went to the other format, and the cancelled
    // dialog reached no writer and added no failure.
    EXPECT_EQ(written.size(), 2);
    EXPECT_EQ(failures.size(), 1);
}

TEST(PreviewExecute, RunsModallyUntilClosed)
{
    FakePageSource source(2);
    TF_Preview form;
    bool generatedWhileOpen = false;
    // Execute returns only after the window closes, so what happens inside is queued beforehand
    // and runs from its event loop.
    QTimer::singleShot(0, &form, [&] {
        // The page box gets its first focus once the window is active.
        generatedWhileOpen = QTest::qWaitFor([&] { return form.Executed(); }, 5000)
                             && source.generateCalls == 1;
        // Clicked even when the wait times out, so a report that is never generated fails the test
        // and does not hang it.
        form.B_Sair->click();
    });
    form.Execute(source);
    EXPECT_TRUE(generatedWhileOpen);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Visualização"));
}

TEST(PreviewFailures, GenerationAndPaintingFailuresReachTheHandlerAndTheWindowStays)
{
    QStringList failures;
    LibraryApplication::setOnException(
        [&](const std::exception_ptr &f) { failures << LibraryApplication::failureText(f); });

    // Throws on the first generation only. Later calls take back their own increment before
    // handing over to the base, which counts the call itself, so each call is counted once.
    struct FailingOnce : FakePageSource
    {
        using FakePageSource::FakePageSource;
        bool generate(const report::PageProgress &progress) override
        {
            if (generateCalls++ == 0)
                throw std::runtime_error("falha ao gerar");
            --generateCalls;
            return FakePageSource::generate(progress);
        }
    } source(3);
    // The index counts from 0, so the page that fails is page 2, reached later by one click on
    // next.
    source.onPaint = [](int pageIndex) {
        if (pageIndex == 1)
            throw std::runtime_error("falha ao desenhar");
    };

    TF_Preview form;
    form.setReport(source);
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(failures, QStringList{QStringLiteral("falha ao gerar")});
    // A failed generation leaves the report marked as not executed, which is what lets the next
    // focus try again.
    EXPECT_FALSE(form.Executed());
    EXPECT_TRUE(form.isVisible());

    // The next focus of the page box generates again.
    form.AdrockComboBox1->setFocus(Qt::TabFocusReason);
    form.NumEdit1->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(form.Executed());
    EXPECT_EQ(form.ppViewer1->pageCount(), 3);

    // A page that cannot be drawn is reported once, after its paint event.
    form.SpeedButton5->click();
    // repaint draws at once, so the failing page is painted at least twice, yet it may add only
    // one failure.
    form.ppViewer1->viewport()->repaint();
    form.ppViewer1->viewport()->repaint();
    // The report of a paint failure is put off until the paint event is over, so the event loop
    // needs a moment to deliver it.
    QTest::qWait(20);
    EXPECT_EQ(failures.size(), 2);
    EXPECT_EQ(failures.value(1), QStringLiteral("falha ao desenhar"));
    EXPECT_TRUE(form.isVisible());
    // The handler refers to the local list, so it is removed before the list goes.
    LibraryApplication::setOnException({});
}
