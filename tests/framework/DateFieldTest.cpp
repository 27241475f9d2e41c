/*
 * Drives the date field with simulated keys and focus changes and checks what it reports. Dates
 * are typed as bare digits from the first position, and the slashes show up in the displayed text.
 * The field sorts its content into blank, invalid and valid, and the red mark on leaving builds on
 * that. The tests that type first wait for an active window, because focus does not really move
 * without one.
 */
#include "framework/TDateField.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(TDateField, BlankTypedAndImpossibleDates)
{
    TDateField field;
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    field.setFocus();
    EXPECT_TRUE(field.isBlank());
    EXPECT_FALSE(field.hasValidDate());

    // 29022024 is a leap day and passes, 29022023 does not exist, 3112 stops before the year, and
    // 99999999 names no day or month.
    const struct { const char *typed; bool valid; } cases[] = {
        {"31122024", true}, {"29022024", true}, {"29022023", false}, {"3112", false}, {"99999999", false},
    };
    for (const auto &c : cases) {
        field.clear();
        field.lineEdit()->setCursorPosition(0);
        QTest::keyClicks(field.lineEdit(), c.typed);
        EXPECT_EQ(field.hasValidDate(), c.valid) << c.typed;
        // An impossible or partial date still counts as content, which is what tells it apart from
        // an empty field.
        EXPECT_FALSE(field.isBlank());
    }
    field.setDate(QDate(2024, 12, 31));
    EXPECT_EQ(field.lineEdit()->displayText(), "31/12/2024");
    EXPECT_EQ(field.date(), QDate(2024, 12, 31));
    // A null QDate empties the field.
    field.setDate(QDate());
    EXPECT_TRUE(field.isBlank());
}

TEST(TDateField, CalendarDropsDownAndPicks)
{
    TDateField field;
    field.show();
    field.setDate(QDate(2024, 5, 10));
    field.setFocus();
    QTest::keyClick(field.lineEdit(), Qt::Key_Down, Qt::AltModifier);
    auto *calendar = field.findChild<QCalendarWidget *>("Calendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 5, 10));
    // Emitted by hand in place of a mouse click on a day.
    emit calendar->clicked(QDate(2024, 6, 1));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(field.date(), QDate(2024, 6, 1));
}

// Leaving the field with an impossible or partly typed date shows it in red; blank and real dates
// do not, and mending the text takes the mark away at once.
TEST(TDateField, ShowsOnLeavingThatItHoldsNoDate)
{
    QWidget window;
    auto *field = new TDateField(&window);
    auto *next = new QLineEdit(&window);
    next->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct { const char *typed; bool shown; } cases[] = {
        {"31022026", true}, {"1002", true}, {"", false}, {"28022026", false},
    };
    for (const auto &c : cases) {
        field->setFocus();
        field->clear();
        field->lineEdit()->setCursorPosition(0);
        QTest::keyClicks(field->lineEdit(), c.typed);
        EXPECT_FALSE(field->showsInvalid()) << c.typed << ": only when the focus leaves";
        next->setFocus();
        EXPECT_EQ(field->showsInvalid(), c.shown) << c.typed;
        EXPECT_EQ(field->lineEdit()->palette().color(QPalette::Text) == QColor(Qt::red), c.shown) << c.typed;
        EXPECT_EQ(field->lineEdit()->toolTip(), c.shown ? "Data inválida" : "") << c.typed;
    }
    // The loop left the focus on the neighbour, so the focus must enter and leave once more before
    // the new text is marked.
    field->lineEdit()->setText("31/02/2026");
    field->setFocus();
    next->setFocus();
    ASSERT_TRUE(field->showsInvalid());
    field->setDate(QDate(2026, 2, 28));
    EXPECT_FALSE(field->showsInvalid()) << "a real date again";
}
