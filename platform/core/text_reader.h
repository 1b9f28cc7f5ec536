#pragma once
// Byte reader for the game's text files, with the formatted extraction of the
// classic stream library: sticky failure, white-space skipping, decimal numbers
// in the classic locale and wrap-around on 32-bit overflow.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TextReader {
public:
    static constexpr int kEof = -1;

    TextReader() = default;
    // Takes the bytes of a text; every CR directly before an LF is dropped here,
    // so nothing downstream (line lengths, scrambler keys) ever sees it.
    explicit TextReader(std::string_view bytes);

    // Opens a game-folder file (name resolved case-insensitively). On failure
    // the reader is empty, not open and failed.
    bool Open(const std::string& name);
    bool IsOpen() const { return open_; }

    bool good() const { return !fail_ && !eof_; }
    bool fail() const { return fail_; }
    bool eof() const { return eof_; }
    explicit operator bool() const { return !fail_; }
    bool operator!() const { return fail_; }
    void clear() { fail_ = false; eof_ = false; }
    void setstate_fail() { fail_ = true; }

    // Unformatted access.
    int peek();
    int get();
    bool get(char& c);
    void unget();
    void ignore_line(char delim = '\n');

    // Reads at most maxChars characters up to the delimiter; the delimiter is
    // extracted and not stored. A line longer than maxChars leaves its rest in
    // the stream (a delimiter right after maxChars characters is still taken).
    // Nothing extracted at the end of the data (or in the failed state) fails.
    bool getline(std::string& out, char delim = '\n', std::size_t maxChars = 1023);

    // Formatted extraction: skips white space first; fails when nothing fits.
    TextReader& operator>>(int32_t& v);
    TextReader& operator>>(uint32_t& v);
    TextReader& operator>>(int16_t& v);
    TextReader& operator>>(uint16_t& v);
    TextReader& operator>>(int64_t& v);
    TextReader& operator>>(double& v);
    TextReader& operator>>(float& v);
    TextReader& operator>>(char& c);
    TextReader& operator>>(unsigned char& c);
    // One white-space-delimited word of at most 1023 characters.
    TextReader& operator>>(std::string& word);
    bool ReadWord(std::string& word, std::size_t maxChars = 1023);

    void SkipWhite();
    std::size_t position() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::string_view remaining() const;

private:
    bool ReadInteger(uint64_t& magnitude, bool& negative);

    std::string data_;
    std::size_t pos_ = 0;
    bool fail_ = false;
    bool eof_ = false;
    bool open_ = false;
};

// True for the C locale's white space: blank, tab, LF, VT, FF, CR.
inline bool IsWhite(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Drops every CR that stands directly before an LF.
std::string DropCrBeforeLf(std::string_view bytes);

}  // namespace platform
