#include "tools/mkgamedir/art/bmp_writer.h"

#include <map>
#include <vector>

#include "tools/mkgamedir/art/little_endian.h"

namespace demoart {

bool EncodeBmp8(const QImage& source, bool fileHeader, std::string& bytes, std::string* error) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::map<QRgb, int> index;
    std::vector<QRgb> palette;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb c = row[x] & 0xFFFFFF;
            if (index.count(c)) continue;
            if (palette.size() == 256) {
                if (error) *error = "the picture holds more than 256 colours";
                return false;
            }
            index[c] = static_cast<int>(palette.size());
            palette.push_back(c);
        }
    }
    const uint32_t stride = (static_cast<uint32_t>(w) + 3) & ~3u;
    const uint32_t tableSize = 4 * static_cast<uint32_t>(palette.size());
    const uint32_t pixelsAt = (fileHeader ? 14 : 0) + 40 + tableSize;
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
    Put16(bytes, 8);
    Put32(bytes, 0);  // no compression
    Put32(bytes, stride * h);
    Put32(bytes, 2835);
    Put32(bytes, 2835);
    Put32(bytes, static_cast<uint32_t>(palette.size()));
    Put32(bytes, 0);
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

}  // namespace demoart
