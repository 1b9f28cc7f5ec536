/*
 * Implements a string that owns one zero-terminated heap buffer. Constructors and assignments
 * either copy text through CopyText or take over another object's buffer, so text_ can be read and
 * freed at any time. Appending builds the joined text in a new string and swaps it in. The length
 * is not stored but found by scanning for the zero, so text cannot continue past one.
 */
#include "gamedata/heap_string.h"

#include <cstring>

namespace {

// The length excludes the terminator: "abc" with length 3 takes 4 bytes. With length 0 nothing is
// copied, so the pointer may then be null, as in an empty view.
char* CopyText(const char* text, std::size_t len) {
    char* buf = new char[len + 1];
    if (len) std::memcpy(buf, text, len);
    buf[len] = '\0';
    return buf;
}

char* CopyText(const char* text) { return CopyText(text ? text : "", text ? std::strlen(text) : 0); }

}  // namespace

CHeapString::CHeapString() : text_(CopyText("", 0)) {}

CHeapString::CHeapString(const char* text) : text_(CopyText(text)) {}

CHeapString::CHeapString(const CHeapString& other) : text_(CopyText(other.text_)) {}

CHeapString::CHeapString(CHeapString&& other) noexcept : text_(other.text_) {
    // The source gets a fresh empty buffer because its destructor and its readers still use text_;
    // it comes from new[] to match the delete[].
    other.text_ = new char[1]{'\0'};
}

CHeapString::CHeapString(const platform::TextWriter& built) {
    const std::string& s = built.str();
    std::size_t len = s.find('\0');
    text_ = CopyText(s.data(), len == std::string::npos ? s.size() : len);
}

CHeapString::CHeapString(std::string_view text) {
    // Text after a zero would be out of reach for Length, so it is cut here: "ab", a zero and "cd"
    // keep 2 characters.
    std::size_t len = text.find('\0');
    text_ = CopyText(text.data(), len == std::string_view::npos ? text.size() : len);
}

CHeapString::~CHeapString() { delete[] text_; }

void CHeapString::Take(char* buffer) {
    // The buffer must come from new[] and must not be text_ itself, which is freed first.
    delete[] text_;
    text_ = buffer;
}

CHeapString& CHeapString::operator=(const char* text) {
    Take(CopyText(text));  // copied before the old buffer goes, so self-assignment is safe
    return *this;
}

CHeapString& CHeapString::operator=(const CHeapString& other) {
    // No two strings share a buffer, so equal pointers mean self-assignment.
    if (text_ != other.text_) Take(CopyText(other.text_));
    return *this;
}

CHeapString& CHeapString::operator=(CHeapString&& other) noexcept {
    // The old buffer moves into the other string, which frees it later.
    if (this != &other) std::swap(text_, other.text_);
    return *this;
}

CHeapString& CHeapString::operator+=(const char* text) {
    if (!text) return *this;
    CHeapString joined = ConcatTexts(text_, text);
    // Both texts were read before the swap, so a string can be appended to itself: "ab" becomes
    // "abab".
    std::swap(text_, joined.text_);
    return *this;
}

CHeapString& CHeapString::operator+=(const CHeapString& other) { return *this += other.text_; }

bool CHeapString::IsBlank() const {
    // The cast keeps characters above 127 from turning negative where char is signed. Empty text
    // counts as blank.
    for (const char* p = text_; *p; ++p)
        if (!platform::IsWhite(static_cast<unsigned char>(*p))) return false;
    return true;
}

std::size_t CHeapString::Length() const { return std::strlen(text_); }

bool CHeapString::ReadLine(platform::TextReader& in, char delim) {
    std::string line;
    bool ok = in.getline(line, delim, 1023);
    // A failed read copies 0 characters, which empties the text; a successful one stops at a zero
    // inside the line.
    Take(CopyText(line.data(), ok ? std::strlen(line.c_str()) : 0));
    return ok;
}

platform::TextReader& CHeapString::Read(platform::TextReader& in) {
    std::string word;
    in.ReadWord(word, 1023);
    Take(CopyText(word.c_str()));
    return in;
}

void CHeapString::Write(platform::TextWriter& out) const { out << text_; }

void CHeapString::Write(platform::TextWriter& out, char terminator) const { out << text_ << terminator; }

CHeapString ConcatTexts(const char* a, const char* b) {
    // When both sides are null, b is passed on as null and the constructor makes it the empty
    // string.
    if (!a) return CHeapString(b);
    if (!b) return CHeapString(a);
    std::size_t la = std::strlen(a), lb = std::strlen(b);
    std::string joined;
    joined.reserve(la + lb);
    joined.append(a, la).append(b, lb);
    return CHeapString(std::string_view(joined));
}

CHeapString operator+(const CHeapString& a, const CHeapString& b) { return ConcatTexts(a.c_str(), b.c_str()); }
CHeapString operator+(const char* a, const CHeapString& b) { return ConcatTexts(a, b.c_str()); }
CHeapString operator+(const CHeapString& a, const char* b) { return ConcatTexts(a.c_str(), b); }
bool operator==(const CHeapString& a, const CHeapString& b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }
bool operator!=(const CHeapString& a, const char* b) { return std::strcmp(a.c_str(), b ? b : "") != 0; }
bool operator==(const CHeapString& a, const char* b) { return !(a != b); }
bool operator!=(const CHeapString& a, const CHeapString& b) { return !(a == b); }
