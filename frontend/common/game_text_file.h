#pragma once
// Line access to the front end's text files (templates, catalogues, tables),
// read the way the front end reads them: pieces of at most a given number of
// characters, one line at a time, in the game folder with case-insensitive
// names. A carriage return before a line feed is never part of a line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace frontend {

class GameTextFile {
public:
    GameTextFile() = default;
    // Reads the whole file; false (and nothing open) when it cannot be read.
    bool Open(std::string_view name);
    // Opens in-memory text (tests and tools).
    void OpenText(std::string_view text);
    bool IsOpen() const { return open_; }
    void Close();

    // The next line of at most maxChars characters, without its newline. A
    // longer line is handed out in pieces, each a line of its own. False at
    // the end of the file (nothing read).
    bool ReadLine(std::string& out, std::size_t maxChars = 255, bool* hadNewline = nullptr);
    bool AtEnd() const { return !open_ || pos_ >= text_->size(); }

    std::size_t Tell() const { return pos_; }
    void Seek(std::size_t pos) { pos_ = pos; }

private:
    std::shared_ptr<const std::string> text_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

// While one of these exists, files opened through GameTextFile are read from
// disk once and then served from memory (an organization build opens the
// same templates and the catalogue many times). Scopes nest.
class GameTextFileCacheScope {
public:
    GameTextFileCacheScope();
    ~GameTextFileCacheScope();
    GameTextFileCacheScope(const GameTextFileCacheScope&) = delete;
    GameTextFileCacheScope& operator=(const GameTextFileCacheScope&) = delete;
    static bool Active();
    // Counts the outermost scopes opened so far (for caches of derived data).
    static uint64_t Generation();
};

// A line that holds only white space, or nothing.
bool IsWhiteSpaceLine(std::string_view line);
// A section end of the campaign tables: a white-space line or one that
// begins with "-1".
bool IsSectionEnd(std::string_view line);
// Reads lines up to and including the n-th section end; false when the file
// ended first.
bool SkipSections(GameTextFile& file, int n, std::size_t maxChars = 255);
bool SkipSection(GameTextFile& file);  // one section, 511-character lines

}  // namespace frontend
