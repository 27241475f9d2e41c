#pragma once

namespace lookup {

// What a search of the single-choice dialogs does once its rows are listed: one row accepts the
// dialog at once; two or more leave the first row current and end the user's action silently (so
// the focus stays where it was); no row lets the action go on.
enum class AutoAcceptance { NoRow, Accept, StopOnFirstRow };

constexpr AutoAcceptance autoAcceptanceFor(int rowCount)
{
    return rowCount <= 0 ? AutoAcceptance::NoRow : rowCount == 1 ? AutoAcceptance::Accept : AutoAcceptance::StopOnFirstRow;
}

} // namespace lookup
