/*
 * Builds BMP files in a byte string from pictures of any QImage format. Both encoders first
 * convert to 32-bit RGB, then write the headers, the colour table and the pixel rows, in that
 * order and with the bottom row first. PutHeaders clears the string and computes its offsets from
 * the table size and row stride, so both must be known before it is called. A refused picture
 * leaves the caller's bytes as they were.
 */
#include "tools/mkgamedir/art/bmp_writer.h"

#include <map>
#include <vector>

#include "tools/mkgamedir/art/little_endian.h"

namespace demoart {

namespace {

// The file header (when asked) and the info header of a bottom-up picture
// with a colour table of the given size; bytes start anew.
void PutHeaders(std::string& bytes, bool fileHeader, int w, int h, int bits, uint32_t colours, uint32_t stride) {
    // The pixels start after the headers and four bytes per colour: with a file header and 3
    // colours that is 14 + 40 + 12 = 66.
    const uint32_t pixelsAt = (fileHeader ? 14 : 0) + 40 + 4 * colours;
    bytes.clear();
    if (fileHeader) {
        bytes += "BM";
        Put32(bytes, pixelsAt + stride * h);
        Put32(bytes, 0);
        Put32(bytes, pixelsAt);
    }
    Put32(bytes, 40);
    Put32(bytes, static_cast<uint32_t>(w));
    Put32(bytes, static_cast<uint32_t>(h));  // positive: bottom row first
    Put16(bytes, 1);
    Put16(bytes, static_cast<uint32_t>(bits));
    Put32(bytes, 0);  // no compression
    Put32(bytes, stride * h);
    Put32(bytes, 2835);
    Put32(bytes, 2835);
    Put32(bytes, colours);
    Put32(bytes, 0);
}

}  // namespace

bool EncodeBmp8(const QImage& source, bool fileHeader, std::string& bytes, std::string* error) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::map<QRgb, int> index;
    std::vector<QRgb> palette;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // The top byte is masked off so that colours compare by red, green and blue alone. The
            // same mask is needed when the rows are written, or the lookup would miss.
            QRgb c = row[x] & 0xFFFFFF;
            if (index.count(c)) continue;
            // Tested only for a colour not seen before, so exactly 256 colours pass and the 257th
            // fails.
            if (palette.size() == 256) {
                if (error) *error = "the picture holds more than 256 colours";
                return false;
            }
            index[c] = static_cast<int>(palette.size());
            palette.push_back(c);
        }
    }
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 8 bytes.
    const uint32_t stride = (static_cast<uint32_t>(w) + 3) & ~3u;
    PutHeaders(bytes, fileHeader, w, h, 8, static_cast<uint32_t>(palette.size()), stride);
    // Table entries are stored blue, green, red and a zero byte, in the order the indexes were
    // given out.
    for (QRgb c : palette) {
        bytes.push_back(static_cast<char>(qBlue(c)));
        bytes.push_back(static_cast<char>(qGreen(c)));
        bytes.push_back(static_cast<char>(qRed(c)));
        bytes.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) bytes.push_back(static_cast<char>(index[row[x] & 0xFFFFFF]));
        bytes.append(stride - w, '\0');
    }
    return true;
}

bool EncodeBmp1(const QImage& source, std::string& bytes, std::string* error) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) {
        if (error) *error = "an empty picture has no mask";
        return false;
    }
    const QRgb key = image.pixel(0, 0) & 0xFFFFFF;
    // One bit per pixel, rounded up to whole 32-bit words: 9 pixels take 4 bytes, 33 take 8.
    const uint32_t stride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
    PutHeaders(bytes, true, w, h, 1, 2, stride);
    Put32(bytes, 0x000000);  // index 0 black: the figure
    Put32(bytes, 0xFFFFFF);  // index 1 white: the background
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::string line(stride, '\0');
        // The leftmost pixel is the highest bit of its byte: pixel 0 sets 0x80 of byte 0, and
        // pixel 9 sets 0x40 of byte 1.
        for (int x = 0; x < w; ++x)
            if ((row[x] & 0xFFFFFF) == key) line[x / 8] = static_cast<char>(line[x / 8] | (0x80 >> (x % 8)));
        bytes += line;
    }
    return true;
}

}  // namespace demoart
