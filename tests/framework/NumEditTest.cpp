/*
 * Tests the numeric box key by key: which characters it takes, where the caret ends up and when it
 * beeps. Typing is filtered, while pasted or assigned text goes in as it is and is only
 * interpreted when the value is read. The box keeps two forms of its content: plain text for
 * editing and a formatted one with thousands points for painting. Gaining the focus normalises the
 * text, and leaving checks the range, so the tests move the focus between the box and a neighbour.
 */
#include "BeepCounter.h"

#include "framework/TNumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with the numeric box and a plain box after it to take the focus away.
struct NumEditWindow
{
    QWidget window;
    TNumEdit *edit = new TNumEdit(&window);
    QLineEdit *next = new QLineEdit(&window);

    // EXPECT instead of ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    NumEditWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Puts the text in the focused box with the caret at `caret`, or with `caret`..`caret + selected`
    // selected.
    void prepare(int decimals, const QString &text, int caret, int selected = 0)
    {
        // The order matters: changing the decimals rewrites the text, and gaining the focus
        // normalises and selects it. Text and caret therefore come last, or they would be
        // overwritten.
        edit->setDecimals(decimals);
        edit->setFocus();
        edit->setText(text);
        if (selected > 0)
            edit->setSelection(caret, selected);
        else
            edit->setCursorPosition(caret);
    }
    // With a selection the cursor position may be at its end, so the start is reported to give one
    // fixed answer.
    int caret() const { return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition(); }
};

// One key press: the state before it, the key, and the text, caret and number of beeps expected
// after it.
struct KeyCase
{
    const char *name;
    int decimals;
    const char *text;
    int caret;
    int selected;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *expectedText;
    int expectedCaret;
    int expectedBeeps;
};

} // namespace

TEST(TNumEdit, KeyRules)
{
    // A digit typed inside a full decimal part pushes out the last one: 3,45 with 9 at caret 2
    // becomes 3,945 and is cut to 3,94. A separator typed into 123456 at caret 2 gives 12,3456,
    // cut to 12,34. The minus toggles the sign wherever the caret is and moves the caret along
    // with its digit, from 1 to 2 when the sign is added and from 2 to 1 when it goes.
    const KeyCase cases[] = {
        {"digit appended", 2, "12", 2, 0, Qt::Key_3, {}, "123", 3, 0},
        {"period becomes the decimal comma", 2, "12", 2, 0, Qt::Key_Period, {}, "12,", 3, 0},
        {"comma is the decimal comma", 2, "12", 2, 0, Qt::Key_Comma, {}, "12,", 3, 0},
        {"separator refused without decimals", 0, "12", 2, 0, Qt::Key_Period, {}, "12", 2, 1},
        {"comma refused without decimals", 0, "12", 2, 0, Qt::Key_Comma, {}, "12", 2, 1},
        {"letter refused", 2, "12", 2, 0, Qt::Key_A, {}, "12", 2, 1},
        {"space refused", 2, "12", 2, 0, Qt::Key_Space, {}, "12", 2, 1},
        {"Enter refused", 2, "12", 2, 0, Qt::Key_Return, {}, "12", 2, 1},
        {"Ctrl+B refused", 2, "12", 1, 0, Qt::Key_B, Qt::ControlModifier, "12", 1, 1},
        // Ctrl+A is the box's own select all (the caret reads as the selection's start).
        {"Ctrl+A selects the whole number", 2, "12", 1, 0, Qt::Key_A, Qt::ControlModifier, "12", 0, 0},
        {"nothing in front of the minus", 0, "-12", 0, 0, Qt::Key_5, {}, "-12", 0, 1},
        {"minus before a negative removes it", 0, "-12", 0, 0, Qt::Key_Minus, {}, "12", 0, 0},
        {"minus inside a positive adds it", 0, "12", 1, 0, Qt::Key_Minus, {}, "-12", 2, 0},
        {"minus inside a negative removes it", 0, "-12", 2, 0, Qt::Key_Minus, {}, "12", 1, 0},
        {"minus on zero changes nothing", 0, "0", 1, 0, Qt::Key_Minus, {}, "0", 1, 0},
        {"minus replaces a full selection", 0, "12", 0, 2, Qt::Key_Minus, {}, "-", 1, 0},
        {"minus into an empty box", 0, "", 0, 0, Qt::Key_Minus, {}, "-", 1, 0},
        {"digit inside a full decimal part", 2, "3,45", 2, 0, Qt::Key_9, {}, "3,94", 3, 0},
        {"digit after a full decimal part", 2, "3,45", 4, 0, Qt::Key_9, {}, "3,45", 4, 1},
        {"backspace after a full decimal part", 2, "3,45", 4, 0, Qt::Key_Backspace, {}, "3,4", 3, 0},
        // Backspace inside a full decimal part deletes one digit, not two.
        {"backspace inside a full decimal part", 2, "3,45", 3, 0, Qt::Key_Backspace, {}, "3,5", 2, 0},
        {"separator cuts the digits behind it", 2, "123456", 2, 0, Qt::Key_Comma, {}, "12,34", 3, 0},
        {"separator jumps to the existing one", 2, "1,5", 0, 0, Qt::Key_Comma, {}, "1,5", 2, 0},
        {"separator replaces a full selection", 2, "1,5", 0, 3, Qt::Key_Comma, {}, ",", 1, 0},
        {"partial decimal part accepts digits", 2, "3,4", 3, 0, Qt::Key_7, {}, "3,47", 4, 0},
    };
    // One window serves the whole table, so each case has to set up its full state through
    // prepare().
    NumEditWindow w;
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        w.prepare(c.decimals, QString::fromUtf8(c.text), c.caret, c.selected);
        // Created after prepare(), so that only beeps caused by the key are counted.
        BeepCounter beeps;
        QTest::keyClick(w.edit, c.key, c.modifiers);
        EXPECT_EQ(w.edit->text(), QString::fromUtf8(c.expectedText));
        EXPECT_EQ(w.caret(), c.expectedCaret);
        EXPECT_EQ(beeps.count, c.expectedBeeps);
    }
}

TEST(TNumEdit, KeyChangedByTheUsersHandler)
{
    NumEditWindow w;
    // The handler gets the character by reference, and the box applies its rules to what the
    // handler leaves there. An x would be refused, but as Backspace it shortens 123 to 12; the 5
    // then arrives as a 7 and gives 127.
    QObject::connect(w.edit, &TNumEdit::keyPressed, [](QChar &key) {
        if (key == QLatin1Char('x'))
            key = QChar(8); // made into Backspace
        else if (key == QLatin1Char('5'))
            key = QLatin1Char('7');
    });
    w.prepare(0, "123", 3);
    QTest::keyClick(w.edit, Qt::Key_X);
    EXPECT_EQ(w.edit->text(), "12");
    QTest::keyClick(w.edit, Qt::Key_5);
    EXPECT_EQ(w.edit->text(), "127");
}

TEST(TNumEdit, TypingStopsAtTheVisibleWidth)
{
    NumEditWindow w;
    // Narrow enough that far fewer than thirty digits fit.
    w.edit->setFixedWidth(40);
    w.prepare(0, "", 0);
    BeepCounter beeps;
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(w.edit, Qt::Key_8);
    const QString full = w.edit->text();
    ASSERT_FALSE(full.isEmpty());
    EXPECT_LT(full.size(), 30);
    EXPECT_LE(w.edit->fontMetrics().horizontalAdvance(full), w.edit->width());
    // Digits beyond the width are dropped without a beep, unlike characters that are refused.
    EXPECT_EQ(beeps.count, 0);
    // Deleting makes room again.
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    QTest::keyClick(w.edit, Qt::Key_1);
    // One digit fewer than the full text, then the 1 in its place.
    EXPECT_EQ(w.edit->text(), full.left(full.size() - 1) + "1");
}

// Switching to another window and back takes the focus away and returns it, but the user has not
// left the box. Neither signal may fire, or range checks and entry code would run at every switch.
TEST(TNumEdit, WindowSwitchIsNeitherExitNorEntry)
{
    NumEditWindow w;
    w.prepare(0, "5", 1);
    QSignalSpy entered(w.edit, &TNumEdit::entered);
    QSignalSpy exited(w.edit, &TNumEdit::exited);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(w.edit->text(), "5");
}

TEST(TNumEdit, MinusOverWholeTextReadsAsZero)
{
    NumEditWindow w;
    w.prepare(0, "12", 0, 2);
    QTest::keyClick(w.edit, Qt::Key_Minus);
    EXPECT_EQ(w.edit->text(), "-");
    // The lone minus is a legal state while typing, so reading it must yield a number instead of
    // failing.
    EXPECT_EQ(w.edit->Value(), 0);
}

TEST(TNumEdit, PasteInsertsTheTextUnchanged)
{
    NumEditWindow w;
    QApplication::clipboard()->setText("R$ 1.234,56");
    w.prepare(2, "", 0);
    BeepCounter beeps;
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    // The letter, the space and the thousands point stay, although the key rules would not let
    // them be typed this way.
    EXPECT_EQ(w.edit->text(), "R$ 1.234,56");
    // Reading the value skips the currency sign and the points and takes the comma as the decimal
    // separator.
    EXPECT_DOUBLE_EQ(w.edit->Value(), 1234.56);
    EXPECT_EQ(beeps.count, 0);
}

TEST(TNumEdit, CopyInsideAFullDecimalPartLeavesTheNumber)
{
    NumEditWindow w;
    // Caret 3 is inside the full decimal part, where a typed digit would push out the last one;
    // the copy shortcut must not trigger that cut.
    w.prepare(2, "3,45", 3);
    QTest::keyClick(w.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.edit->text(), "3,45");
}

TEST(TNumEdit, EmptyBoxShowsZeroAndIsNormalisedOnFocus)
{
    for (int decimals : {0, 2}) {
        NumEditWindow w;
        // The box must be without focus while the empty text is set, so that the later focus gain
        // is what fills in the zero.
        w.next->setFocus();
        w.edit->setDecimals(decimals);
        w.edit->setText("");
        const QString zero = decimals == 0 ? "0" : "0,00";
        EXPECT_EQ(w.edit->Value(), 0);
        EXPECT_EQ(w.edit->formattedText(), zero);
        // Shift+Tab from the neighbour leads back into the box, as it does for a user.
        QTest::keyClick(w.next, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(w.edit->hasFocus());
        EXPECT_EQ(w.edit->text(), zero);
        EXPECT_EQ(w.edit->selectedText(), zero);
    }
}

TEST(TNumEdit, ThousandsShownWithoutFocusAndEditedPlain)
{
    NumEditWindow w;
    w.edit->setDecimals(0);
    w.edit->setValue(12345);
    w.next->setFocus();
    EXPECT_EQ(w.edit->formattedText(), "12.345");
    // The separator affects the painted form only, so switching it off changes no text.
    w.edit->setShowSeparator(false);
    EXPECT_EQ(w.edit->formattedText(), "12345");
    w.edit->setShowSeparator(true);
    w.edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.edit->text(), "12345");
    // Leaving keeps the text as typed; only the painting is formatted.
    w.edit->setText("1234,0");
    w.next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.edit->text(), "1234,0");
    // Zero decimals are in force, so the typed ",0" is left out and the thousands point is added.
    EXPECT_EQ(w.edit->formattedText(), "1.234");
}

TEST(TNumEdit, FocusGainBringsTheDecimalPartToItsLength)
{
    NumEditWindow w;
    w.next->setFocus();
    w.edit->setDecimals(2);
    w.edit->setText("1.234,5");
    QSignalSpy entered(w.edit, &TNumEdit::entered);
    w.edit->setFocus(Qt::TabFocusReason);
    // The thousands point goes and a zero is added to reach two decimals.
    EXPECT_EQ(w.edit->text(), "1234,50");
    EXPECT_EQ(w.edit->selectedText(), "1234,50");
    EXPECT_EQ(entered.count(), 1);
}

TEST(TNumEdit, ValueAndDecimalsSettersRewriteTheText)
{
    NumEditWindow w;
    w.edit->setValue(1234.5);
    // No decimals were set before this, so the two places are the box's default.
    EXPECT_EQ(w.edit->text(), "1234,50");
    w.edit->setDecimals(0);
    // The value is rounded to the new length, 1234,50 up to 1235, so the digits cut off cannot be
    // brought back by raising the decimals again.
    EXPECT_EQ(w.edit->text(), "1235");
    w.edit->setObjectName("NumEdit1");
    w.edit->setText("NumEdit1");
    // A text equal to the object's own name is no number and reads as zero.
    EXPECT_EQ(w.edit->Value(), 0);
}

TEST(TNumEdit, OutOfRangeKeepsTheFocus)
{
    NumEditWindow w;
    w.edit->setDecimals(0);
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    QSignalSpy exited(w.edit, &TNumEdit::exited);
    QSignalSpy outOfRange(w.edit, &TNumEdit::outOfRange);

    w.prepare(0, "11", 2);
    QTest::keyClick(w.edit, Qt::Key_Tab);
    EXPECT_EQ(outOfRange.count(), 1);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_TRUE(w.edit->hasFocus());
    // The text is selected again, so the next digit typed replaces the rejected number.
    EXPECT_EQ(w.edit->selectedText(), "11");

    // The bounds are inclusive.
    w.edit->setText("10");
    QTest::keyClick(w.edit, Qt::Key_Tab);
    // Still the one signal from the 11: the upper bound itself is accepted.
    EXPECT_EQ(outOfRange.count(), 1);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_TRUE(w.next->hasFocus());
}

// With nothing connected to outOfRange the box beeps instead. No spy is placed on that signal
// here, because a spy would count as a receiver.
TEST(TNumEdit, OutOfRangeWithoutReceiverBeeps)
{
    NumEditWindow w;
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    w.prepare(0, "0", 1);
    BeepCounter beeps;
    QTest::keyClick(w.edit, Qt::Key_Tab);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_TRUE(w.edit->hasFocus());
}

TEST(TNumEdit, NoRangeWhenBothBoundsAreZero)
{
    NumEditWindow w;
    QSignalSpy exited(w.edit, &TNumEdit::exited);
    BeepCounter beeps;
    // Neither bound has been set, and 0 for both means no limit, so -500 may leave.
    w.prepare(0, "-500", 4);
    QTest::keyClick(w.edit, Qt::Key_Tab);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(beeps.count, 0);
    EXPECT_TRUE(w.next->hasFocus());
}

// The click that brings the focus selects the number, ready to be typed over. A second click at
// the same place finds the box focused, sets the caret as usual and drops the selection.
TEST(TNumEdit, ClickIntoAnUnfocusedBoxSelectsAll)
{
    NumEditWindow w;
    w.edit->setDecimals(0);
    w.edit->setValue(12345);
    w.next->setFocus();
    const QPoint middle = w.edit->rect().center();
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->selectedText(), "12345");
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, middle);
    EXPECT_FALSE(w.edit->hasSelectedText());
}

TEST(TNumEdit, DisabledBoxPaintsInGrey)
{
    NumEditWindow w;
    w.edit->setDecimals(0);
    w.edit->setValue(888);
    // Moves the focus away, so that neither caret nor selection gets into the picture.
    w.next->setFocus();
    // Finds the darkest grey level in the right half, where the digits are. The last three columns
    // are left out, so that a frame is not taken for ink.
    auto darkest = [&] {
        const QImage image = w.edit->grab().toImage();
        int minimum = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() / 2; x < image.width() - 3; ++x)
                minimum = std::min(minimum, qGray(image.pixel(x, y)));
        return minimum;
    };
    const int enabledInk = darkest();
    w.edit->setEnabled(false);
    const int disabledInk = darkest();
    EXPECT_LT(enabledInk, 60);        // black digits on the right-hand half
    // A margin of 40 levels, so that small differences in text smoothing do not pass as grey.
    EXPECT_GT(disabledInk, enabledInk + 40);
}
