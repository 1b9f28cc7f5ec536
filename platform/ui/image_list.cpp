/*
 * Cuts a picture sheet into images of equal width and makes the mask colour transparent. A null
 * sheet or a width below 1 leaves the list empty, and the lookups then return null objects.
 */
#include "platform/ui/image_list.h"

#include <string>

#include "platform/core/game_files.h"

namespace platform::ui {

MaskedImageList::MaskedImageList(const QImage& sheet, int imageWidth, QRgb maskColour) {
    if (sheet.isNull() || imageWidth <= 0) return;
    // The loop below reads each row as QRgb values, which needs 32 bits for each pixel.
    QImage argb = sheet.convertToFormat(QImage::Format_ARGB32);
    // Alpha is set to opaque on both sides of the comparison, so only red, green and blue decide.
    // A match becomes 0, fully transparent.
    const QRgb mask = maskColour | 0xff000000u;
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((row[x] | 0xff000000u) == mask) row[x] = 0;
    }
    size_ = QSize(imageWidth, argb.height());
    // The division rounds down: a sheet 70 wide cut at 16 gives 4 images.
    for (int i = 0; i < argb.width() / imageWidth; ++i) images_.push_back(argb.copy(i * imageWidth, 0, imageWidth, argb.height()));
}

MaskedImageList MaskedImageList::FromFile(std::string_view gameName, int imageWidth, QRgb maskColour) {
    QImage sheet(QString::fromStdString(platform::ResolveGamePath(gameName)));
    return MaskedImageList(sheet, imageWidth, maskColour);
}

QImage MaskedImageList::Image(int index) const {
    if (index < 0 || index >= Count()) return QImage();
    return images_[static_cast<std::size_t>(index)];
}

QPixmap MaskedImageList::Pixmap(int index) const {
    QImage image = Image(index);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon MaskedImageList::Icon(int index) const {
    QPixmap pixmap = Pixmap(index);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace platform::ui
