#pragma once
// Pictures from plain-text recipes, one command a line ('#' starts a comment;
// numbers are pixels and 0-255 colour values):
//   size W H                              the picture, filled black
//   fill R G B
//   rect X Y W H R G B                    a filled rectangle
//   frame X Y W H T R G B                 its outline, T pixels wide
//   bevel X Y W H up|down R G B           a button face, raised or pressed
//   ellipse X Y W H R G B
//   triangle X1 Y1 X2 Y2 X3 Y3 R G B
//   gradient X Y W H R G B R G B          top colour to bottom colour in 16 bands
//   text X Y SIZE R G B [bold] [center=W] | words   a label (top-left at X, Y)
//   glyphs CELLW CELLH SIZE R G B [bold] | FAMILY  Windows-1252 characters
//                                         32-255 in 16 x 16 cells, left-aligned
//   include FILE                          the commands of another recipe
// Nothing is anti-aliased, so a picture holds only the colours it names.
#include <QImage>
#include <string>

namespace demoart {

bool DrawPictureRecipe(const std::string& recipePath, QImage& image, std::string* error);

}  // namespace demoart
