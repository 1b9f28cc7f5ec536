/*
 * Converts text between Windows-1252 and UTF-8, one character at a time. Both directions use the
 * same 32-entry table for 0x80..0x9F, so a change there keeps them inverse and every byte survives
 * the trip out and back. Neither direction reports an error: what cannot be converted is replaced
 * or copied.
 */
#include "platform/core/codepage.h"

#include <cstdint>

namespace platform {

namespace {

// Code points of 0x80..0x9F; 0 marks the five unassigned bytes, kept as C1 controls.
const uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

uint32_t ByteToCodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) {
        uint16_t cp = kHigh[b - 0x80];
        return cp ? cp : b;
    }
    return b;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char CodePointToByte(uint32_t cp) {
    // U+0080..U+009F are left out here because those bytes mostly stand for other characters; the
    // table search decides about them.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i) {
        // An unassigned slot stands for its own number: U+0081 gives byte 0x81, while U+0080 finds
        // no slot, as 0x80 holds 0x20AC, and ends as '?'.
        uint32_t mapped = kHigh[i] ? kHigh[i] : static_cast<uint32_t>(0x80 + i);
        if (mapped == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when invalid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, uint32_t& cp) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    std::size_t len;
    // Smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is refused
    // as overlong.
    uint32_t min;
    if (b < 0x80) { cp = b; return 1; }
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Surrogates and values past U+10FFFF are not characters, even when the bit pattern is well
    // formed.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        uint32_t cp;
        std::size_t len = DecodeUtf8(utf8, i, cp);
        if (len == 0) {
            // Going on by one byte keeps the loop moving and lets a valid sequence right behind
            // the bad byte still be decoded.
            out.push_back(utf8[i]);
            ++i;
        } else {
            out.push_back(CodePointToByte(cp));
            i += len;
        }
    }
    return out;
}

}  // namespace platform
