// Text output: Qt lays out and rasterises the glyphs into a coverage image,
// which is thresholded so that no pixel is ever blended. Each line is
// rasterised once per font and kept as ink spans; colours apply when filled.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <string>
#include <unordered_map>

#include "platform/core/codepage.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/raster_internal.h"

namespace platform::gdi {

namespace {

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

// A line of text in a font, rasterised once: its advance and the spans of
// its ink relative to the top-left of its box. Map repaints draw the same
// labels over and over; the colour is applied when the spans are filled.
struct TextRun {
    int width = 0;
    bool rasterised = false;
    std::vector<Span> ink;
    Rect inkBox;  // the box of all spans, relative like them
};

// Runs are found by the text as drawn: ASCII text needs no converted copy.
struct RunHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using RunMap = std::unordered_map<std::string, TextRun, RunHash, std::equal_to<>>;

// What a font gives every line: its metrics, measured once, and its runs in
// two generations: a run not drawn since the older one was set aside is
// dropped with it, so a repaint's working set (a coordinate label on every
// visible hex) stays cached while memory stays bounded.
struct FontInfo {
    QFont font;
    int height = 0, ascent = 0, descent = 0, averageCharWidth = 0;
    RunMap runs, olderRuns;
    // The run found last: a shadowed label draws one text twice in a row.
    std::string lastText;
    TextRun* lastRun = nullptr;
};

constexpr size_t kRunsPerGeneration = 16384;

std::string FontKey(const Font& f) {
    std::string key = f.faceName;
    key += '\0';
    for (int v : {f.height, f.width, f.weight, int(f.italic), int(f.underline), int(f.strikeOut)}) {
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return key;
}

FontInfo& InfoOf(const Font& font) {
    // One font draws most runs in a row: it is looked up by value first.
    static Font lastFont;
    static FontInfo* lastInfo = nullptr;
    if (lastInfo && font == lastFont) return *lastInfo;
    static std::unordered_map<std::string, FontInfo> cache;
    const std::string key = FontKey(font);
    auto it = cache.find(key);
    if (it == cache.end()) {
        FontInfo info;
        info.font = ResolveFont(font);
        const QFontMetrics fm(info.font);
        info.height = fm.height();
        info.ascent = fm.ascent();
        info.descent = fm.descent();
        info.averageCharWidth = fm.averageCharWidth();
        it = cache.emplace(key, std::move(info)).first;
    }
    lastFont = font;
    lastInfo = &it->second;
    return it->second;
}

TextRun& FindRun(FontInfo& info, std::string_view utf8) {
    auto it = info.runs.find(utf8);
    if (it != info.runs.end()) return it->second;
    const std::string key(utf8);
    if (info.runs.size() >= kRunsPerGeneration) {
        info.lastRun = nullptr;  // it may lie in the generation dropped now
        info.olderRuns = std::move(info.runs);
        info.runs.clear();
    }
    if (auto older = info.olderRuns.extract(key)) return info.runs.insert(std::move(older)).position->second;
    TextRun run;
    run.width = QFontMetrics(info.font).horizontalAdvance(QString::fromStdString(key));
    return info.runs.emplace(key, std::move(run)).first->second;
}

TextRun& RunOf(FontInfo& info, std::string_view utf8) {
    if (info.lastRun && info.lastText == utf8) return *info.lastRun;
    TextRun& run = FindRun(info, utf8);
    info.lastText.assign(utf8);
    info.lastRun = &run;
    return run;
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

void Rasterise(TextRun& run, const FontInfo& info, std::string_view utf8) {
    run.rasterised = true;
    if (utf8.empty()) return;
    // Glyphs may reach beyond their advance box (italics, overhangs).
    const int pad = info.height / 2 + 2;
    QImage cover(run.width + 2 * pad, info.height + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    cover.fill(0);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(info.font);
        p.setPen(Qt::black);
        p.drawText(pad, pad + info.ascent, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }
    for (int y = 0; y < cover.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(cover.constScanLine(y));
        for (int x = 0; x < cover.width();) {
            if ((row[x] >> 24) < 128) {
                ++x;
                continue;
            }
            int e = x;
            while (e < cover.width() && (row[e] >> 24) >= 128) ++e;
            run.ink.push_back({y - pad, x - pad, e - pad});
            run.inkBox = run.inkBox.IsEmpty() ? Rect{x - pad, y - pad, e - pad, y - pad + 1}
                                              : Rect{std::min(run.inkBox.left, x - pad), run.inkBox.top,
                                                     std::max(run.inkBox.right, e - pad), y - pad + 1};
            x = e;
        }
    }
}

// The run's ink at (left, top); a run wholly inside one clip rectangle (the
// common case of map labels) is filled without clipping each span.
void FillRun(const detail::RasterTarget& target, const TextRun& run, int left, int top, uint32_t ink) {
    const Rect box = run.inkBox.Offset(left, top);
    if (target.clip.size() == 1 && target.clip[0].Intersect(box) == box) {
        // Spans of glyphs are a few pixels long: stored in steps of four
        // without the set-up of a general fill.
        for (const Span& s : run.ink) {
            uint32_t* p = target.Row(top + s.y) + left + s.x0;
            int n = s.x1 - s.x0;
            for (; n >= 4; n -= 4, p += 4) p[0] = p[1] = p[2] = p[3] = ink;
            for (; n > 0; --n) *p++ = ink;
        }
        return;
    }
    for (const Span& s : run.ink) target.FillSpan(top + s.y, left + s.x0, left + s.x1, ink);
}

int AdvanceOf(const Font& font, std::string_view text) { return RunOf(InfoOf(font), Cp1252ToUtf8(text)).width; }

}  // namespace

Size DeviceContext::GetTextExtent(std::string_view text) const {
    const Font font = CurrentFont();
    return {AdvanceOf(font, text), InfoOf(font).height};
}

TextMetrics DeviceContext::GetTextMetrics() const {
    FontInfo& info = InfoOf(CurrentFont());
    return {info.height, info.ascent, info.descent, info.averageCharWidth};
}

void DeviceContext::DrawTextLine(const detail::RasterTarget& target, int left, int top,
                                 const std::string& utf8) const {
    FontInfo& info = InfoOf(handle_->state_.font);
    TextRun& run = RunOf(info, utf8);
    if (handle_->state_.bkMode == BkMode::Opaque) {
        const uint32_t bk = StoredValue(handle_->state_.bkColor, target.mono);
        for (int y = top; y < top + info.height; ++y) target.FillSpan(y, left, left + run.width, bk);
    }
    if (!run.rasterised) Rasterise(run, info, utf8);
    FillRun(target, run, left, top, StoredValue(handle_->state_.textColor, target.mono));
}

bool DeviceContext::TextOut(int x, int y, std::string_view text) {
    if (!handle_) return false;
    const detail::RasterTarget t = Target();
    if (!t.IsDrawable()) return true;
    FontInfo& info = InfoOf(handle_->state_.font);
    // ASCII is its own UTF-8: found without a converted copy, and once.
    std::string converted;
    const std::string_view utf8 = IsAscii(text) ? text : std::string_view(converted = Cp1252ToUtf8(text));
    TextRun& run = RunOf(info, utf8);
    const int width = run.width;
    const Point o = handle_->state_.viewportOrg;
    const int align = handle_->state_.textAlign;
    int left = x + o.x, top = y + o.y;
    if ((align & kAlignHorizontalMask) == kAlignCenter)
        left -= width / 2;
    else if ((align & kAlignHorizontalMask) == kAlignRight)
        left -= width;
    if ((align & kAlignVerticalMask) == kAlignBaseline)
        top -= info.ascent;
    else if ((align & kAlignVerticalMask) == kAlignBottom)
        top -= info.height;
    if (handle_->state_.bkMode == BkMode::Opaque) {
        const uint32_t bk = StoredValue(handle_->state_.bkColor, t.mono);
        for (int row = top; row < top + info.height; ++row) t.FillSpan(row, left, left + width, bk);
    }
    if (!run.rasterised) Rasterise(run, info, utf8);
    FillRun(t, run, left, top, StoredValue(handle_->state_.textColor, t.mono));
    return true;
}

int DeviceContext::DrawText(std::string_view text, Rect& rect, unsigned flags) {
    if (!handle_) return 0;
    const Font& font = handle_->state_.font;
    const std::vector<std::string_view> lines = SplitLines(text, flags & kDtSingleLine);
    const int lineHeight = InfoOf(font).height;
    const int total = lineHeight * static_cast<int>(lines.size());
    if (flags & kDtCalcRect) {
        int widest = 0;
        for (std::string_view line : lines) widest = std::max(widest, AdvanceOf(font, line));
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
        const int width = RunOf(InfoOf(font), utf8).width;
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
