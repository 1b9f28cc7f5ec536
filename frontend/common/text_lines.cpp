#include "frontend/common/text_lines.h"

namespace frontend {

std::array<std::string, kTextLineCapacity> g_textLines;
int g_textLineCount = 0;
int g_textScroll = 0;
int g_textVisibleLines = 8;

int WrapText(std::string_view text, int width) {
    const int len = static_cast<int>(text.size());
    if (width > kTextLineWidth) width = kTextLineWidth;
    int count = 0;
    if (width > 0) {
        int pos = 0, end = width;
        while (end < len + width && count < kTextLineCapacity) {
            int next;
            if (end > len) {
                end = len;
                next = end + 1;
            } else {
                // Back to the nearest blank at or before end; the terminator
                // at len counts as a non-blank.
                int cut = end;
                while (cut >= pos && (cut == len || text[cut] != ' ')) --cut;
                if (cut >= pos) {
                    end = cut;
                    next = end + 1;  // the blank is dropped
                } else {
                    next = end;  // no blank on the line: break the word at the width
                }
            }
            g_textLines[count++] = std::string(text.substr(pos, end - pos));
            pos = next;
            end += width;
        }
    }
    g_textLineCount = count;
    g_textScroll = 0;
    return len + width;
}

int WrapTextNarrow(std::string_view text) { return WrapText(text, 34); }

void StripNewline(std::string& text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
}

void TrimTrailingBlanks(std::string& text) {
    StripNewline(text);
    for (std::size_t i = text.size(); i > 2; --i) {
        if (text[i - 1] != ' ') {
            text.resize(i);
            return;
        }
    }
}

}  // namespace frontend
