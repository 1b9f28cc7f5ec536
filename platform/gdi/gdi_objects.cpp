/*
 * Holds the pixel storage of bitmaps, turns font descriptions into Qt fonts and rasterises wide
 * pen strokes. A bitmap and the DcHandle it is selected into point at each other, so destruction
 * and moves here must update both ends. Font resolution maps the face name, then fits the size by
 * measuring, and caches the result. Strokes are gathered by stamping pen dots into a coverage
 * mask, which Emit then turns into horizontal spans on the target. Fonts and dots stay in static
 * maps once built.
 */
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <cctype>
#include <map>
#include <tuple>

#include "platform/core/codepage.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/raster_internal.h"

namespace platform::gdi {

// Tells the handle to let go, since it would otherwise keep a pointer to a destroyed bitmap.
Bitmap::~Bitmap() {
    if (selectedIn_) selectedIn_->Detach(this);
}

// The selection moves with the pixels: the handle is pointed at the new object, and the source
// forgets the handle so that its own destructor does not detach it.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : image_(std::move(other.image_)), format_(other.format_), selectedIn_(other.selectedIn_) {
    other.image_ = QImage();
    other.selectedIn_ = nullptr;
    if (selectedIn_) selectedIn_->bitmap_ = this;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    // Without this test a self-move would detach the bitmap and then clear its own image.
    if (this == &other) return *this;
    // The target leaves its own context before it takes over the source's selection.
    if (selectedIn_) selectedIn_->Detach(this);
    image_ = std::move(other.image_);
    other.image_ = QImage();
    format_ = other.format_;
    selectedIn_ = other.selectedIn_;
    other.selectedIn_ = nullptr;
    if (selectedIn_) selectedIn_->bitmap_ = this;
    return *this;
}

// Old pixels go before the size is checked, so any failure leaves a null bitmap, with the new
// format already set. The area is computed in 64 bits to avoid overflow. A new bitmap starts black
// with the top byte set, the form in which pixels are stored here.
bool Bitmap::Create(int width, int height, BitmapFormat format) {
    image_ = QImage();
    format_ = format;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t(width) * height > kMaxPixels)
        return false;
    image_ = QImage(width, height, QImage::Format_RGB32);
    if (image_.isNull()) return false;
    image_.fill(0xFF000000u);
    return true;
}

// Always yields a colour bitmap, under the same size limits as Create. The top byte is forced to
// 0xFF for each copied pixel.
bool Bitmap::CreateFromImage(const QImage& image) {
    if (image.isNull() || !Create(image.width(), image.height(), BitmapFormat::Color)) return false;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        uint32_t* out = Row(y);
        for (int x = 0; x < rgb.width(); ++x) out[x] = 0xFF000000u | (in[x] & kPixelMask);
    }
    return true;
}

void Bitmap::Reset() { image_ = QImage(); }

Color Bitmap::GetPixel(int x, int y) const {
    if (IsNull() || x < 0 || y < 0 || x >= Width() || y >= Height()) return kInvalidColor;
    return Row(y)[x] & kPixelMask;
}

void Bitmap::SetPixel(int x, int y, Color color) {
    if (IsNull() || x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    Row(y)[x] = StoredValue(color, IsMonochrome());
}

std::string MappedFamily(const std::string& faceName) {
    std::string key;
    for (char c : faceName) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, std::string> kMap = {
        {"times roman", "Liberation Serif"},    {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},          {"tms rmn", "Liberation Serif"},
        {"arial", "Liberation Sans"},           {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},   {"ms shell dlg", "Liberation Sans"},
        {"system", "Liberation Sans"},          {"", "Liberation Sans"},
        {"small fonts", "DejaVu Sans"},         {"small font", "DejaVu Sans"},
        {"courier", "Liberation Mono"},         {"courier new", "Liberation Mono"},
        {"fixedsys", "Liberation Mono"},        {"terminal", "Liberation Mono"},
    };
    // The table comes before the installed fonts, so "Arial" gives Liberation Sans even where
    // Arial is installed. The installed lookup uses the name's original case.
    const auto it = kMap.find(key);
    if (it != kMap.end()) return it->second;
    if (QFontDatabase::families().contains(QString::fromStdString(Cp1252ToUtf8(faceName))))
        return Cp1252ToUtf8(faceName);
    return "Liberation Sans";
}

QFont ResolveFont(const Font& font) {
    using Key = std::tuple<std::string, int, int, int, bool, bool, bool>;
    static std::map<Key, QFont> cache;
    // The key must hold each Font field that affects the result; a field used below but left out
    // here would return another font's cached entry.
    const Key key{font.faceName, font.height, font.width, font.weight, font.italic, font.underline, font.strikeOut};
    const auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    QFont f(QString::fromStdString(MappedFamily(font.faceName)));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferBitmap));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    // Zero or less means normal weight, 400; other values are held to the range Qt accepts.
    const int weight = font.weight <= 0 ? 400 : std::clamp(font.weight, 1, 1000);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    // A positive height is the cell (ascent + descent), a negative one the
    // character height, which is the em size Qt takes.
    const int cell = font.height == 0 ? 16 : font.height;
    if (cell < 0) {
        f.setPixelSize(std::max(1, -cell));
    } else {
        f.setPixelSize(cell);
        // The first guess uses the cell as em size, then scales by the measured height: cell 16
        // measuring 18 gives (256 + 9) / 18 = 14. Font heights do not scale exactly, so the loop
        // afterwards steps down until the line fits the cell or one pixel is reached.
        const int measured = QFontMetrics(f).height();
        int px = measured > 0 ? std::max(1, (cell * cell + measured / 2) / measured) : cell;
        f.setPixelSize(px);
        while (px > 1 && QFontMetrics(f).height() > cell) f.setPixelSize(--px);
    }
    // Must follow the sizing, as the stretch is a percentage of the average width at the final
    // size: width 6 against an average of 8 gives 75.
    if (font.width > 0) {
        const int average = QFontMetrics(f).averageCharWidth();
        if (average > 0) f.setStretch(std::clamp(font.width * 100 / average, 1, 4000));
    }
    cache.emplace(key, f);
    return f;
}

namespace detail {

// Builds each width's dot once, as offsets from the pen position. The returned reference stays
// valid because map insertions do not move existing elements.
const std::vector<Point>& PenDot(int width) {
    static std::map<int, std::vector<Point>> dots;
    auto it = dots.find(width);
    if (it != dots.end()) return it->second;
    std::vector<Point> dot;
    // Even widths centre between pixels: the dot spans -w/2 .. w/2 - 1.
    const double c = width % 2 == 0 ? 0.5 : 0.0;
    const double r2 = (width / 2.0) * (width / 2.0);
    // Width 4 covers offsets -2 to 1 with a squared radius of 4; the corners measure 1.5² + 1.5² =
    // 4.5 and drop out, leaving 12 pixels. At width 3 the corners measure 2 against 2.25 and stay.
    for (int j = -(width / 2); j <= (width - 1) / 2; ++j)
        for (int i = -(width / 2); i <= (width - 1) / 2; ++i)
            if ((i + c) * (i + c) + (j + c) * (j + c) <= r2) dot.push_back({i, j});
    return dots.emplace(width, std::move(dot)).first->second;
}

void Coverage::Stamp(int x, int y, int width) {
    if (width <= 1) {
        Set(x, y);
        return;
    }
    for (const Point& d : PenDot(width)) Set(x + d.x, y + d.y);
}

// Joins neighbouring set pixels of a row into one span, so each covered pixel is filled once
// however many dots overlapped there. The span's end is exclusive: a row 0 1 1 0 1 with left_ = 10
// fills 11 to 13 and 14 to 15.
void Coverage::Emit(const RasterTarget& target, uint32_t value) const {
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = &bits_[static_cast<size_t>(y) * width_];
        int x = 0;
        while (x < width_) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width_ && row[end]) ++end;
            target.FillSpan(top_ + y, left_ + x, left_ + end, value);
            x = end;
        }
    }
}

}  // namespace detail

}  // namespace platform::gdi
