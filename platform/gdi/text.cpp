// Text output: Qt lays out and rasterises the glyphs into a coverage image,
// which is thresholded so that no pixel is ever blended.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/core/codepage.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/raster_internal.h"

namespace platform::gdi {

namespace {

QString ToQString(std::string_view text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::vector<std::string_view> SplitLines(std::string_view text, bool singleLine) {
    std::vector<std::string_view> lines;
    if (singleLine) {
        lines.push_back(text);
        return lines;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

Size DeviceContext::GetTextExtent(std::string_view text) const {
    const QFontMetrics fm(ResolveFont(CurrentFont()));
    return {fm.horizontalAdvance(ToQString(text)), fm.height()};
}

TextMetrics DeviceContext::GetTextMetrics() const {
    const QFontMetrics fm(ResolveFont(CurrentFont()));
    return {fm.height(), fm.ascent(), fm.descent(), fm.averageCharWidth()};
}

void DeviceContext::DrawTextLine(const detail::RasterTarget& target, int left, int top,
                                 const std::string& utf8) const {
    const QFont font = ResolveFont(handle_->state_.font);
    const QFontMetrics fm(font);
    const QString s = QString::fromStdString(utf8);
    const int width = fm.horizontalAdvance(s);
    const int height = fm.height();
    if (handle_->state_.bkMode == BkMode::Opaque) {
        const uint32_t bk = StoredValue(handle_->state_.bkColor, target.mono);
        for (int y = top; y < top + height; ++y) target.FillSpan(y, left, left + width, bk);
    }
    if (s.isEmpty()) return;
    // Glyphs may reach beyond their advance box (italics, overhangs).
    const int pad = height / 2 + 2;
    QImage cover(width + 2 * pad, height + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    cover.fill(0);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(pad, pad + fm.ascent(), s);
    }
    const uint32_t ink = StoredValue(handle_->state_.textColor, target.mono);
    for (int y = 0; y < cover.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(cover.constScanLine(y));
        for (int x = 0; x < cover.width(); ++x)
            if ((row[x] >> 24) >= 128) target.Plot(left - pad + x, top - pad + y, ink);
    }
}

bool DeviceContext::TextOut(int x, int y, std::string_view text) {
    if (!handle_) return false;
    const detail::RasterTarget t = Target();
    if (!t.IsDrawable()) return true;
    const QFontMetrics fm(ResolveFont(handle_->state_.font));
    const std::string utf8 = Cp1252ToUtf8(text);
    const int width = fm.horizontalAdvance(QString::fromStdString(utf8));
    const Point o = handle_->state_.viewportOrg;
    const int align = handle_->state_.textAlign;
    int left = x + o.x, top = y + o.y;
    if ((align & kAlignHorizontalMask) == kAlignCenter)
        left -= width / 2;
    else if ((align & kAlignHorizontalMask) == kAlignRight)
        left -= width;
    if ((align & kAlignVerticalMask) == kAlignBaseline)
        top -= fm.ascent();
    else if ((align & kAlignVerticalMask) == kAlignBottom)
        top -= fm.height();
    DrawTextLine(t, left, top, utf8);
    return true;
}

int DeviceContext::DrawText(std::string_view text, Rect& rect, unsigned flags) {
    if (!handle_) return 0;
    const QFontMetrics fm(ResolveFont(handle_->state_.font));
    const std::vector<std::string_view> lines = SplitLines(text, flags & kDtSingleLine);
    const int lineHeight = fm.height();
    const int total = lineHeight * static_cast<int>(lines.size());
    if (flags & kDtCalcRect) {
        int widest = 0;
        for (std::string_view line : lines) widest = std::max(widest, fm.horizontalAdvance(ToQString(line)));
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    const Point o = handle_->state_.viewportOrg;
    const Rect device = rect.Offset(o.x, o.y);
    const detail::RasterTarget t = (flags & kDtNoClip) ? Target() : Target(device);
    if (!t.IsDrawable()) return total;
    int top = device.top;
    if (flags & kDtSingleLine) {
        if (flags & kDtBottom)
            top = device.bottom - total;
        else if (flags & kDtVCenter)
            top = device.top + (device.Height() - total) / 2;
    }
    for (std::string_view line : lines) {
        const std::string utf8 = Cp1252ToUtf8(line);
        const int width = fm.horizontalAdvance(QString::fromStdString(utf8));
        int left = device.left;
        if (flags & kDtCenter)
            left = device.left + (device.Width() - width) / 2;
        else if (flags & kDtRight)
            left = device.right - width;
        DrawTextLine(t, left, top, utf8);
        top += lineHeight;
    }
    return total;
}

}  // namespace platform::gdi
