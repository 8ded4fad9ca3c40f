#pragma once

#include <QString>

// Runs of more characters than this without a place to break the line (a long file name) are
// made breakable by WrappableText.
inline constexpr int kLongestWholeWord = 32;

// The text for a label that wraps at word boundaries: a word of more than kLongestWholeWord
// characters (a name without spaces, the part of a path between two slashes) gets a zero-width
// space between each two of its characters, so the line breaks where it is full instead of the
// word being cut off at the label's edge. Shorter words stay whole, and a letter keeps its
// combining marks. Removing the zero-width spaces gives the text back.
QString WrappableText(const QString& text);
