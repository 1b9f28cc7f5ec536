#pragma once
// Writes pictures as uncompressed bottom-up 8-bit BMP files with a colour
// table of exactly the colours they hold, and masks as 1-bit BMP files.
#include <QImage>
#include <string>

namespace demoart {

// With fileHeader the bytes of a ".bmp" file; without it the form a bitmap
// resource of a program holds (the info header first). Fails when the picture
// holds more than 256 colours.
bool EncodeBmp8(const QImage& image, bool fileHeader, std::string& bytes, std::string* error);

// A ".bmp" file of one bit per pixel: set (white) where the picture has the
// colour of its top-left pixel, clear (black) elsewhere.
bool EncodeBmp1(const QImage& image, std::string& bytes, std::string* error);

}  // namespace demoart
