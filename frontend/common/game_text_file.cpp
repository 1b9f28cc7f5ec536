/*
 * Loads a text file whole and hands it out in lines, with the position kept as an offset into an
 * unchanging string. While a cache scope lives, Open shares that string between readers by
 * resolved path. Each reader holds its own reference, so emptying the cache leaves open files
 * readable.
 */
#include "frontend/common/game_text_file.h"

#include <map>

#include "platform/core/game_files.h"
#include "platform/core/text_reader.h"

namespace frontend {

namespace {

int g_cacheDepth = 0;
uint64_t g_cacheGeneration = 0;
std::map<std::string, std::shared_ptr<const std::string>>& Cache() {
    static std::map<std::string, std::shared_ptr<const std::string>> cache;
    return cache;
}

}  // namespace

GameTextFileCacheScope::GameTextFileCacheScope() {
    if (g_cacheDepth++ == 0) ++g_cacheGeneration;
}

uint64_t GameTextFileCacheScope::Generation() { return g_cacheGeneration; }

GameTextFileCacheScope::~GameTextFileCacheScope() {
    // Only the outermost scope empties the cache; files opened later are read from disk again.
    if (--g_cacheDepth == 0) Cache().clear();
}

bool GameTextFileCacheScope::Active() { return g_cacheDepth > 0; }

bool GameTextFile::Open(std::string_view name) {
    Close();
    std::string key;
    if (g_cacheDepth > 0) {
        key = platform::ResolveGamePath(name);
        auto it = Cache().find(key);
        if (it != Cache().end()) {
            // An empty entry records a failed read, so a missing file is not looked for again
            // within the scope.
            if (!it->second) return false;
            text_ = it->second;
            open_ = true;
            return true;
        }
    }
    std::string bytes;
    bool ok = platform::ReadGameFile(name, bytes);
    std::shared_ptr<const std::string> text;
    if (ok) text = std::make_shared<const std::string>(platform::DropCrBeforeLf(bytes));
    if (g_cacheDepth > 0) Cache()[key] = text;
    if (!ok) return false;
    text_ = std::move(text);
    open_ = true;
    return true;
}

void GameTextFile::OpenText(std::string_view text) {
    Close();
    text_ = std::make_shared<const std::string>(platform::DropCrBeforeLf(text));
    open_ = true;
}

void GameTextFile::Close() {
    text_.reset();
    pos_ = 0;
    open_ = false;
}

bool GameTextFile::ReadLine(std::string& out, std::size_t maxChars, bool* hadNewline) {
    out.clear();
    if (hadNewline) *hadNewline = false;
    if (AtEnd()) return false;
    const std::string& t = *text_;
    std::size_t end = pos_;
    while (end < t.size() && t[end] != '\n' && end - pos_ < maxChars) ++end;
    out.assign(t, pos_, end - pos_);
    pos_ = end;
    // The newline is taken even when the piece is exactly full, so a line of 255 characters is not
    // followed by an empty one.
    if (pos_ < t.size() && t[pos_] == '\n') {
        ++pos_;
        if (hadNewline) *hadNewline = true;
    }
    return true;
}

bool IsWhiteSpaceLine(std::string_view line) {
    for (char c : line)
        if (!platform::IsWhite(static_cast<unsigned char>(c))) return false;
    return true;
}

// Only two characters are compared, so a line starting with "-10" ends a section too.
bool IsSectionEnd(std::string_view line) { return IsWhiteSpaceLine(line) || line.substr(0, 2) == "-1"; }

// A count of zero or less reads nothing and succeeds, which leaves the file at its first section.
bool SkipSections(GameTextFile& file, int n, std::size_t maxChars) {
    std::string line;
    for (int i = 0; i < n; ++i) {
        do {
            if (!file.ReadLine(line, maxChars)) return false;
        } while (!IsSectionEnd(line));
    }
    return true;
}

bool SkipSection(GameTextFile& file) { return SkipSections(file, 1, 511); }

}  // namespace frontend
