#pragma once
// The shared buffer of wrapped text lines behind the scrolling text areas of
// every front-end screen, and the trimming of read lines.
#include <array>
#include <string>
#include <string_view>

namespace frontend {

inline constexpr int kTextLineCapacity = 500;
inline constexpr int kTextLineWidth = 80;

// The buffer's state, program-wide because every screen scrolls the same
// lines: written by WrapText, read by the screens' text areas, which move
// g_textScroll and set g_textVisibleLines.
extern std::array<std::string, kTextLineCapacity> g_textLines;
extern int g_textLineCount;     // lines in use
extern int g_textScroll;        // first line shown
extern int g_textVisibleLines;  // lines the current screen shows

// Word-wraps text into g_textLines at blanks (a word longer than the width
// is broken at the width) and sets the scroll to 0. Returns the text's length
// plus the width. At most kTextLineCapacity lines of at most kTextLineWidth
// characters are kept.
int WrapText(std::string_view text, int width);
int WrapTextNarrow(std::string_view text);  // width 34

// Removes one trailing line feed, then the trailing blanks from the third
// character on (a text that is blank from there on stays as it is).
void TrimTrailingBlanks(std::string& text);
// Removes one trailing line feed.
void StripNewline(std::string& text);

}  // namespace frontend
