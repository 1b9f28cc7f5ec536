/*
 * Holds a whole text in memory and reads it through one cursor, pos_, shared by the line,
 * character and formatted reads. CR LF pairs are reduced before the text is stored, so positions
 * and sizes count the reduced bytes. Two flags steer the reads: fail_ makes them return at once
 * until clear() or a successful Open, while eof_ only records that the end was reached. The
 * integer operators all parse through ReadInteger and differ in how they narrow its result, and
 * numeric targets are written only on success.
 */
#include "platform/core/text_reader.h"

#include <charconv>
#include <limits>

#include "platform/core/game_files.h"

namespace platform {

std::string DropCrBeforeLf(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Looks one byte ahead, so "\r\r\n" becomes "\r\n": the first CR is followed by a CR and
        // stays. A CR that ends the text stays too.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out.push_back(bytes[i]);
    }
    return out;
}

TextReader::TextReader(std::string_view bytes) : data_(DropCrBeforeLf(bytes)), open_(true) {}

bool TextReader::Open(const std::string& name) {
    // Cleared before the file is read, so a failed Open cannot leave the previous text readable.
    data_.clear();
    pos_ = 0;
    eof_ = false;
    std::string bytes;
    if (!ReadGameFile(name, bytes)) {
        open_ = false;
        fail_ = true;
        return false;
    }
    data_ = DropCrBeforeLf(bytes);
    open_ = true;
    // Lets a reader that failed on one file be reused for the next without clear().
    fail_ = false;
    return true;
}

// The view points into data_ and must not be used after another Open or after the reader is gone.
// The clamp keeps substr from throwing on a position past the end.
std::string_view TextReader::remaining() const {
    return std::string_view(data_).substr(pos_ < data_.size() ? pos_ : data_.size());
}

// Looking at the end sets eof_ but not fail_, so a caller can test for the end without blocking
// later calls; get() sets both.
int TextReader::peek() {
    if (fail_) return kEof;
    if (pos_ >= data_.size()) {
        eof_ = true;
        return kEof;
    }
    // Through unsigned char a byte 0xFF becomes 255 and cannot be mistaken for kEof, which is -1.
    return static_cast<unsigned char>(data_[pos_]);
}

int TextReader::get() {
    if (fail_) return kEof;
    if (pos_ >= data_.size()) {
        eof_ = true;
        fail_ = true;
        return kEof;
    }
    return static_cast<unsigned char>(data_[pos_++]);
}

bool TextReader::get(char& c) {
    int v = get();
    if (v == kEof) return false;
    c = static_cast<char>(v);
    return true;
}

// Stepping back puts a byte ahead again, hence eof_ is cleared. After a get() that failed at the
// end this does nothing until clear() is called.
void TextReader::unget() {
    if (!fail_ && pos_ > 0) {
        --pos_;
        eof_ = false;
    }
}

void TextReader::ignore_line(char delim) {
    if (fail_) return;
    while (pos_ < data_.size()) {
        if (data_[pos_++] == delim) return;
    }
    // Running out of data without a delimiter is not a failure here.
    eof_ = true;
}

bool TextReader::getline(std::string& out, char delim, std::size_t maxChars) {
    out.clear();
    if (fail_) return false;
    std::size_t taken = 0;
    bool sawDelim = false;
    while (pos_ < data_.size()) {
        char c = data_[pos_];
        // Tested before the limit, so a line of exactly maxChars also gives up its delimiter.
        if (c == delim) {
            ++pos_;
            sawDelim = true;
            break;
        }
        if (taken >= maxChars) break;
        out.push_back(c);
        ++pos_;
        ++taken;
    }
    // A last line without delimiter succeeds and sets eof_: "a\nb" gives "a", then "b" with eof_,
    // then failure. After "a\n" eof_ is still unset, so loops should test the result of getline.
    if (!sawDelim && pos_ >= data_.size()) {
        eof_ = true;
        if (taken == 0) {
            fail_ = true;
            return false;
        }
    }
    return true;
}

// Sets no flag at the end of the data; callers check the position themselves.
void TextReader::SkipWhite() {
    while (pos_ < data_.size() && IsWhite(static_cast<unsigned char>(data_[pos_]))) ++pos_;
}

// Returns sign and magnitude apart so that each width can wrap in its own way. A sign without
// digits fails with the sign already consumed.
bool TextReader::ReadInteger(uint64_t& magnitude, bool& negative) {
    if (fail_) return false;
    SkipWhite();
    negative = false;
    if (pos_ >= data_.size()) {
        eof_ = true;
        fail_ = true;
        return false;
    }
    if (data_[pos_] == '-' || data_[pos_] == '+') {
        negative = data_[pos_] == '-';
        ++pos_;
    }
    std::size_t digits = 0;
    uint64_t value = 0;
    while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') {
        // Wraps modulo 2^64; the 32-bit conversions keep the low bits, as the old library did.
        value = value * 10 + static_cast<uint64_t>(data_[pos_] - '0');
        ++pos_;
        ++digits;
    }
    if (pos_ >= data_.size()) eof_ = true;
    if (digits == 0) {
        fail_ = true;
        return false;
    }
    magnitude = value;
    return true;
}

namespace {
// Cuts to the low 32 bits first, then negates modulo 2^32: magnitude 1 with a minus gives
// 4294967295, which the signed operator turns into -1.
uint32_t Wrap32(uint64_t magnitude, bool negative) {
    uint32_t m = static_cast<uint32_t>(magnitude);
    return negative ? static_cast<uint32_t>(0u - m) : m;
}
}  // namespace

TextReader& TextReader::operator>>(int32_t& v) {
    uint64_t m;
    bool neg;
    if (ReadInteger(m, neg)) v = static_cast<int32_t>(Wrap32(m, neg));
    return *this;
}

TextReader& TextReader::operator>>(uint32_t& v) {
    uint64_t m;
    bool neg;
    if (ReadInteger(m, neg)) v = Wrap32(m, neg);
    return *this;
}

TextReader& TextReader::operator>>(int16_t& v) {
    uint64_t m;
    bool neg;
    // Values that do not fit 16 bits are cut, not refused: 70000 becomes 70000 - 65536 = 4464.
    if (ReadInteger(m, neg)) v = static_cast<int16_t>(Wrap32(m, neg));
    return *this;
}

TextReader& TextReader::operator>>(uint16_t& v) {
    uint64_t m;
    bool neg;
    if (ReadInteger(m, neg)) v = static_cast<uint16_t>(Wrap32(m, neg));
    return *this;
}

TextReader& TextReader::operator>>(int64_t& v) {
    uint64_t m;
    bool neg;
    // Negated in unsigned: the magnitude of the smallest value has no signed form.
    if (ReadInteger(m, neg)) v = static_cast<int64_t>(neg ? 0 - m : m);
    return *this;
}

// Finds the number's extent by hand and gives from_chars just that piece. Words such as "inf",
// which from_chars would accept, fail here for lack of digits.
TextReader& TextReader::operator>>(double& v) {
    if (fail_) return *this;
    SkipWhite();
    std::size_t start = pos_;
    std::size_t p = pos_;
    auto isDigit = [&](std::size_t i) { return i < data_.size() && data_[i] >= '0' && data_[i] <= '9'; };
    if (p < data_.size() && (data_[p] == '-' || data_[p] == '+')) ++p;
    std::size_t mantissaDigits = 0;
    while (isDigit(p)) { ++p; ++mantissaDigits; }
    if (p < data_.size() && data_[p] == '.') {
        ++p;
        while (isDigit(p)) { ++p; ++mantissaDigits; }
    }
    if (mantissaDigits > 0 && p < data_.size() && (data_[p] == 'e' || data_[p] == 'E')) {
        // The exponent is taken only if a digit follows it: "2e+x" reads as 2 and leaves "e+x" for
        // the next read.
        std::size_t q = p + 1;
        if (q < data_.size() && (data_[q] == '-' || data_[q] == '+')) ++q;
        if (isDigit(q)) {
            while (isDigit(q)) ++q;
            p = q;
        }
    }
    pos_ = p;
    if (pos_ >= data_.size()) eof_ = true;
    if (mantissaDigits == 0) {
        fail_ = true;
        return *this;
    }
    const char* first = data_.data() + start;
    // from_chars accepts a leading minus but no plus.
    if (*first == '+') ++first;
    double parsed = 0;
    auto res = std::from_chars(first, data_.data() + p, parsed);
    if (res.ec == std::errc::invalid_argument) {
        fail_ = true;
        return *this;
    }
    v = parsed;
    return *this;
}

TextReader& TextReader::operator>>(float& v) {
    double d = v;
    *this >> d;
    if (!fail_) v = static_cast<float>(d);
    return *this;
}

TextReader& TextReader::operator>>(char& c) {
    if (fail_) return *this;
    SkipWhite();
    if (pos_ >= data_.size()) {
        eof_ = true;
        fail_ = true;
        return *this;
    }
    // Taking the last byte leaves eof_ unset, unlike a number or word that runs up to the end.
    c = data_[pos_++];
    return *this;
}

TextReader& TextReader::operator>>(unsigned char& c) {
    char ch;
    *this >> ch;
    // `ch` has no value after a failed read, so the check must come first.
    if (!fail_) c = static_cast<unsigned char>(ch);
    return *this;
}

bool TextReader::ReadWord(std::string& word, std::size_t maxChars) {
    word.clear();
    if (fail_) return false;
    SkipWhite();
    // A word longer than maxChars is cut here and its rest is returned as the next word.
    while (pos_ < data_.size() && !IsWhite(static_cast<unsigned char>(data_[pos_])) &&
           word.size() < maxChars) {
        word.push_back(data_[pos_++]);
    }
    if (pos_ >= data_.size()) eof_ = true;
    if (word.empty()) {
        fail_ = true;
        return false;
    }
    return true;
}

TextReader& TextReader::operator>>(std::string& word) {
    ReadWord(word);
    return *this;
}

}  // namespace platform
