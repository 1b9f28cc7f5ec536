/*
 * Turns numbers and printf-style arguments into text that does not depend on the process locale.
 * The stream operators use to_chars, which ignores locales; both printf forms go through
 * StrVPrintf, which switches the calling thread to the C locale for the length of the call.
 */
#include "platform/core/text_writer.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <locale.h>

namespace platform {

namespace {

template <typename T>
void AppendInteger(std::string& out, T v) {
    // The longest 64-bit values take 20 characters. to_chars writes no terminator, so the end
    // comes from res.ptr.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

locale_t ClassicLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

}  // namespace

TextWriter& TextWriter::operator<<(int32_t v) { AppendInteger(text_, v); return *this; }
TextWriter& TextWriter::operator<<(uint32_t v) { AppendInteger(text_, v); return *this; }
TextWriter& TextWriter::operator<<(int64_t v) { AppendInteger(text_, v); return *this; }
TextWriter& TextWriter::operator<<(uint64_t v) { AppendInteger(text_, v); return *this; }

TextWriter& TextWriter::operator<<(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    text_.append(buf, res.ptr);
    return *this;
}

TextWriter& TextWriter::Printf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The text is complete before it is appended, so an argument may point into this writer's own
    // string.
    text_ += StrVPrintf(fmt, args);
    va_end(args);
    return *this;
}

std::string StrVPrintf(const char* fmt, va_list args) {
    locale_t previous = uselocale(ClassicLocale());
    // The measuring pass uses up its argument list; the writing pass needs an untouched one.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    // An empty result or a formatting error gives an empty string.
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<std::size_t>(n));
    }
    // Without this the thread would stay in the C locale.
    uselocale(previous);
    return out;
}

std::string StrPrintf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = StrVPrintf(fmt, args);
    va_end(args);
    return out;
}

}  // namespace platform
