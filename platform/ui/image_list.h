#pragma once
// Masked image lists: a bitmap sheet cut into images of one width (the
// sheet's height), a mask colour made transparent. Tree controls and tool bars
// draw their item images from them.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string_view>
#include <vector>

namespace platform::ui {

class MaskedImageList {
public:
    MaskedImageList() = default;
    // Room for sheet width / image width images; a narrower rest is dropped.
    MaskedImageList(const QImage& sheet, int imageWidth, QRgb maskColour);
    // The sheet from a picture file of the game folder; empty when it cannot be read.
    static MaskedImageList FromFile(std::string_view gameName, int imageWidth, QRgb maskColour);

    int Count() const { return static_cast<int>(images_.size()); }
    bool IsEmpty() const { return images_.empty(); }
    QSize ImageSize() const { return size_; }
    // A null image, pixmap or icon for an index out of range.
    QImage Image(int index) const;
    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const;

private:
    std::vector<QImage> images_;
    QSize size_;
};

}  // namespace platform::ui
