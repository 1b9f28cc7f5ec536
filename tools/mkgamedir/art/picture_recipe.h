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
//   hexrow X Y W H N I R G B              N flat-topped hexagons side by side in
//                                         W x H cells from (X, Y), slant inset I
//   line X1 Y1 X2 Y2 T R G B              a line T pixels wide
//   dots X Y W H R G B                    every other pixel (a checkerboard)
//   key R G B                             the transparent colour: fills the
//                                         picture, and pixel (0, 0) has it at the end
//   cells W H R G B [N ...]               a numbered grid: each W x H cell (or
//                                         only the cells listed) framed and numbered
//   include FILE                          the commands of another recipe
// Nothing is anti-aliased, so a picture holds only the colours it names.
#include <QImage>
#include <string>

namespace demoart {

bool DrawPictureRecipe(const std::string& recipePath, QImage& image, std::string* error);

// The picture at 1/factor of its size by nearest sampling (pixel (x, y) of the
// copy is (factor x, factor y) of the picture), so a key colour stays a key.
QImage NearestReduced(const QImage& image, int factor);

}  // namespace demoart
