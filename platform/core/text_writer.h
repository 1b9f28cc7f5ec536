/*
 * Collects text in one string by appending, with each operator returning the writer so that calls
 * chain in order. Small integers and float are widened and passed to the wider overloads, so one
 * piece of code decides how each kind of number looks.
 */
#pragma once
// Text output in the classic locale, whatever locale the process runs in.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TextWriter {
public:
    TextWriter& operator<<(std::string_view s) { text_.append(s); return *this; }
    TextWriter& operator<<(const char* s) { if (s) text_.append(s); return *this; }
    TextWriter& operator<<(const std::string& s) { text_.append(s); return *this; }
    TextWriter& operator<<(char c) { text_.push_back(c); return *this; }
    // Written as a character, not a number: 65 gives "A".
    TextWriter& operator<<(unsigned char c) { text_.push_back(static_cast<char>(c)); return *this; }
    TextWriter& operator<<(int32_t v);
    TextWriter& operator<<(uint32_t v);
    TextWriter& operator<<(int64_t v);
    TextWriter& operator<<(uint64_t v);
    // Where int64_t is long, long long is a separate type, and without this overload the call
    // would be ambiguous.
    TextWriter& operator<<(long long v) { return *this << static_cast<int64_t>(v); }
    TextWriter& operator<<(unsigned long long v) { return *this << static_cast<uint64_t>(v); }
    TextWriter& operator<<(int16_t v) { return *this << static_cast<int32_t>(v); }
    TextWriter& operator<<(uint16_t v) { return *this << static_cast<uint32_t>(v); }
    // As the classic stream's default: "%g" with six significant digits.
    TextWriter& operator<<(double v);
    TextWriter& operator<<(float v) { return *this << static_cast<double>(v); }
    // Otherwise a bool would be promoted and printed as 1 or 0.
    TextWriter& operator<<(bool) = delete;

    // The hidden this counts as argument 1, so the format is argument 2.
    TextWriter& Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    const std::string& str() const { return text_; }
    std::string& str() { return text_; }
    void clear() { text_.clear(); }

private:
    std::string text_;
};

// printf-style formatting in the C locale.
std::string StrPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Treat args as used up afterwards; the caller still has to end it with va_end.
std::string StrVPrintf(const char* fmt, va_list args);

}  // namespace platform
