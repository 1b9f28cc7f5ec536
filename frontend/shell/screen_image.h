#pragma once
// Where the 16-bit picture meets Qt: the back buffer as a 5-5-5 image, and
// the screens' texts, drawn over the composed picture with the text colour on
// an opaque box of the background colour (TextOut on a memory DC).
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string_view>

#include "frontend/shell/back_buffer.h"

namespace frontend {

// Fills `image` (made 5-5-5 of the buffer's size when it is not) with the
// buffer's pixels, top row first.
void CopyBackBufferToImage(const BackBuffer& buffer, QImage& image);

// A Windows colour value 0x00bbggrr.
QColor ColourFromWindowsValue(uint32_t colour);

// The device context a screen's Texts function draws with.
class ScreenTextDC {
public:
    explicit ScreenTextDC(QPainter& painter);
    void SetBackgroundColour(uint32_t colour);
    // TextOut at (x, y), the top-left corner of the text's box; Windows-1252 bytes.
    void TextOut(int x, int y, std::string_view text, uint32_t colour);

private:
    QPainter& painter_;
};

// Draws a text without its trailing line feed.
void DrawScreenText(ScreenTextDC& dc, int x, int y, std::string_view text, uint32_t colour);

}  // namespace frontend
