#pragma once

#include <QString>

// A text typed by a user or a caller, made fit to be quoted inside a message: control characters
// shown as escapes ("\r", "\t", "\x1B") instead of breaking or hiding the message's lines, and a
// long text cut with "…" so that the message stays readable.
QString echoedText(const QString &typed, qsizetype maxLength = 60);
