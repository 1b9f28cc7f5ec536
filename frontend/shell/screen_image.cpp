/*
 * Carries the 16-bit back buffer into a QImage and gives screens a TextOut-like way to write over
 * it with QPainter. Colours arrive as Windows values and texts as Windows-1252 bytes, and both are
 * converted here.
 */
#include "frontend/shell/screen_image.h"

#include <QFont>
#include <QFontMetrics>
#include <cstring>

#include "platform/core/codepage.h"

namespace frontend {

void CopyBackBufferToImage(const BackBuffer& buffer, QImage& image) {
    const int w = buffer.width, h = buffer.height;
    if (image.format() != QImage::Format_RGB555 || image.width() != w || image.height() != h)
        image = QImage(w, h, QImage::Format_RGB555);
    if (!buffer.HasPixels()) {
        image.fill(Qt::black);
        return;
    }
    // Same bit layout as the kit's pixels; only the row order differs.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), &buffer.bits[buffer.rowOffsets[y]], static_cast<std::size_t>(w) * sizeof(Pixel));
}

// Red is in the lowest byte: 0x0080FF gives red 255, green 128, blue 0.
QColor ColourFromWindowsValue(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

namespace {

// In place of the system font of a memory device context.
QFont ScreenTextFont() {
    QFont font("Liberation Sans");
    // Pixels rather than points, so the texts fit the fixed-size picture at any screen resolution.
    font.setPixelSize(13);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

ScreenTextDC::ScreenTextDC(QPainter& painter) : painter_(painter) {
    static const QFont font = ScreenTextFont();
    painter_.setFont(font);
    painter_.setBackgroundMode(Qt::OpaqueMode);
    // White until the caller chooses another colour, as ComposeFrontEndFrame does.
    SetBackgroundColour(0xFFFFFF);
}

void ScreenTextDC::SetBackgroundColour(uint32_t colour) { painter_.setBackground(ColourFromWindowsValue(colour)); }

void ScreenTextDC::TextOut(int x, int y, std::string_view text, uint32_t colour) {
    QString s = QString::fromStdString(platform::Cp1252ToUtf8(text));
    painter_.setPen(ColourFromWindowsValue(colour));
    // Qt places text by its baseline, TextOut by its top: with an ascent of 12, y = 100 draws at
    // 112.
    painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), s);
}

void DrawScreenText(ScreenTextDC& dc, int x, int y, std::string_view text, uint32_t colour) {
    // Removes one line feed at most, and only from the view, so the caller's text is unchanged.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    dc.TextOut(x, y, text, colour);
}

}  // namespace frontend
