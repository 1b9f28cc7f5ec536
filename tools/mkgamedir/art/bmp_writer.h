#pragma once
// Writes pictures as uncompressed bottom-up 8-bit BMP files with a colour
// table of exactly the colours they hold.
#include <QImage>
#include <string>

namespace demoart {

// With fileHeader the bytes of a ".bmp" file; without it the form a bitmap
// resource of a program holds (the info header first). Fails when the picture
// holds more than 256 colours.
bool EncodeBmp8(const QImage& image, bool fileHeader, std::string& bytes, std::string* error);

}  // namespace demoart
