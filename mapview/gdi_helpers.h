#pragma once
// Small makers of fonts and pens, in the argument order the drawing code uses.
#include <memory>
#include <string>

#include "platform/gdi/device_context.h"

// Note the order: pitch and family right after the weight, face name first.
std::unique_ptr<platform::gdi::Font> MakeFont(const std::string& faceName, int height, int width, int escapement,
                                              int orientation, int weight, int pitchAndFamily, bool italic,
                                              bool underline, bool strikeOut, int charSet, int outputPrecision,
                                              int clipPrecision, int quality);

std::unique_ptr<platform::gdi::Pen> MakePen(platform::gdi::PenStyle style, int width, platform::gdi::Color colour);
