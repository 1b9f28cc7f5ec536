/*
 * Builds fonts and pens on the heap from plain argument lists and hands ownership to the caller;
 * nothing is cached, so each call makes a new object.
 */
#include "mapview/gdi_helpers.h"

// Ten of the parameters are ints, so two swapped arguments still compile; check a call against
// this order, not against the order of the Font members.
std::unique_ptr<platform::gdi::Font> MakeFont(const std::string& faceName, int height, int width, int escapement,
                                              int orientation, int weight, int pitchAndFamily, bool italic,
                                              bool underline, bool strikeOut, int charSet, int outputPrecision,
                                              int clipPrecision, int quality) {
    auto f = std::make_unique<platform::gdi::Font>();
    f->faceName = faceName;
    f->height = height;
    f->width = width;
    f->escapement = escapement;
    f->orientation = orientation;
    f->weight = weight;
    f->pitchAndFamily = pitchAndFamily;
    f->italic = italic;
    f->underline = underline;
    f->strikeOut = strikeOut;
    f->charSet = charSet;
    f->outputPrecision = outputPrecision;
    f->clipPrecision = clipPrecision;
    f->quality = quality;
    return f;
}

std::unique_ptr<platform::gdi::Pen> MakePen(platform::gdi::PenStyle style, int width, platform::gdi::Color colour) {
    return std::make_unique<platform::gdi::Pen>(platform::gdi::Pen{style, width, colour});
}
