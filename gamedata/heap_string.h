#pragma once
// The editors' own string: one exactly-sized heap buffer, never null.
#include <string>
#include <string_view>

#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

class CHeapString {
public:
    CHeapString();
    CHeapString(const char* text);  // null gives the empty string
    CHeapString(const CHeapString& other);
    CHeapString(CHeapString&& other) noexcept;
    // Takes the text built in an output text (up to a terminating zero, if any).
    explicit CHeapString(const platform::TextWriter& built);
    explicit CHeapString(std::string_view text);
    ~CHeapString();

    CHeapString& operator=(const char* text);
    CHeapString& operator=(const CHeapString& other);
    CHeapString& operator=(CHeapString&& other) noexcept;

    CHeapString& operator+=(const char* text);
    CHeapString& operator+=(const CHeapString& other);

    bool IsBlank() const;

    // Replaces the text with one line of at most 1023 characters; see
    // TextReader::getline. Returns false (and leaves the text empty) when
    // nothing could be read.
    bool ReadLine(platform::TextReader& in, char delim = '\n');
    // One white-space-delimited word of at most 1023 characters.
    platform::TextReader& Read(platform::TextReader& in);
    void Write(platform::TextWriter& out) const;
    void Write(platform::TextWriter& out, char terminator) const;

    const char* c_str() const { return text_; }
    operator const char*() const { return text_; }
    std::string_view view() const { return text_; }
    std::string str() const { return text_; }
    std::size_t Length() const;
    // Direct writes into the buffer (decoding in place keeps the length).
    char* Buffer() { return text_; }

private:
    void Take(char* buffer);

    char* text_;
};

// A new buffer with a followed by b; a null side counts as absent.
CHeapString ConcatTexts(const char* a, const char* b);

CHeapString operator+(const CHeapString& a, const CHeapString& b);
CHeapString operator+(const char* a, const CHeapString& b);
CHeapString operator+(const CHeapString& a, const char* b);
bool operator==(const CHeapString& a, const CHeapString& b);
bool operator!=(const CHeapString& a, const char* b);
bool operator==(const CHeapString& a, const char* b);
bool operator!=(const CHeapString& a, const CHeapString& b);
