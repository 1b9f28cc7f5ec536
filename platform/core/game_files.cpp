/*
 * Finds files by the names the game data uses and reads, writes, lists and renames them through
 * POSIX calls. The functions that touch the disk first turn the name into a real path with
 * ResolveGamePath, which converts it to UTF-8 and corrects its case; listing converts the found
 * names back. Copying is a whole read followed by the temporary-file write. No lookup is cached,
 * so a resolved path reflects the disk only at the time of the call.
 */
#include "platform/core/game_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/codepage.h"

namespace platform {

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char x = AsciiLower(a[i]), y = AsciiLower(b[i]);
        // Compared as unsigned, so that bytes from 0x80 up sort after ASCII even where char is
        // signed.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names that differ only in case still get a fixed order ("A.CCD" before "a.ccd"), whatever
    // order the folder was read in.
    return a < b;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Empty parts are dropped, so "a\\b\" and "a/b" split alike. A leading separator is lost too,
// which is why ResolveGamePath tests for it beforehand.
std::vector<std::string> Components(std::string_view name) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Finds the entry of a folder whose name equals `want` case-insensitively.
bool FindNoCase(const std::string& dir, const std::string& want, std::string& found) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = ::readdir(d)) {
        if (EqualNoCase(e->d_name, want)) {
            found = e->d_name;
            ok = true;
            if (want == e->d_name) break;  // an exact match wins over a folded one
        }
    }
    ::closedir(d);
    return ok;
}

std::string Join(const std::string& dir, const std::string& part) {
    if (dir.empty()) return part;
    // The root already ends in its separator; a second one would give "//part".
    if (dir == "/") return "/" + part;
    return dir + "/" + part;
}

// Splits a resolved path into folder and last component.
void SplitLast(std::string_view name, std::string& dirName, std::string& last) {
    std::size_t cut = name.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        dirName.clear();
        last = std::string(name);
    } else {
        // The folder keeps its separator ("saves/" and "a.ccd"), so a name can be appended
        // directly and the root stays "/".
        dirName = std::string(name.substr(0, cut + 1));
        last = std::string(name.substr(cut + 1));
    }
}

}  // namespace

// Walks the name from left to right, correcting one component at a time against the folder found
// so far. With "saves/a.ccd" on disk, "Saves\A.CCD" becomes "saves" and then "saves/a.ccd". The
// input is taken as Windows-1252, so a result with non-ASCII letters must not be resolved again:
// its UTF-8 bytes would be converted twice.
std::string ResolveGamePath(std::string_view name) {
    bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    std::string path = absolute ? "/" : "";
    bool missing = false;
    for (const std::string& raw : Components(name)) {
        std::string part = Cp1252ToUtf8(raw);
        if (part == "." || part == "..") {
            path = Join(path, part);
            continue;
        }
        std::string candidate = Join(path, part);
        // The given spelling is tried first; this avoids reading the folder and prefers an exact
        // match over one in another case.
        if (!missing && !Exists(candidate)) {
            std::string found;
            if (FindNoCase(path, part, found)) {
                candidate = Join(path, found);
            } else {
                // Below a component that does not exist there is nothing to search, so the rest is
                // joined as spelled.
                missing = true;
            }
        }
        path = candidate;
    }
    if (path.empty()) path = ".";
    return path;
}

bool GameFileExists(std::string_view name) {
    struct stat st;
    return ::stat(ResolveGamePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool GameDirectoryExists(std::string_view name) {
    struct stat st;
    return ::stat(ResolveGamePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t GameFileTime(std::string_view name) {
    struct stat st;
    if (::stat(ResolveGamePath(name).c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_mtime);
}

bool DeleteGameFile(std::string_view name) {
    return ::unlink(ResolveGamePath(name).c_str()) == 0;
}

// The source is in memory and closed before the target is written. The target's permissions follow
// the rule in WriteGameFileSafely; the source's are not carried over.
bool CopyGameFile(std::string_view from, std::string_view to, bool failIfExists) {
    std::string bytes;
    if (!ReadGameFile(from, bytes)) return false;
    if (failIfExists && GameFileExists(to)) return false;
    return WriteGameFileSafely(to, bytes, nullptr);
}

bool RenameGameFile(std::string_view from, std::string_view to) {
    return ::rename(ResolveGamePath(from).c_str(), ResolveGamePath(to).c_str()) == 0;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    // "*.*" also takes names without a dot, as on Windows; the general match below would demand
    // one.
    if (pattern == "*.*" || pattern == "*") return true;
    // Iterative wildcard match with one back-track point for the last '*'.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star takes nothing at first; its place is kept so that a later mismatch can
            // return here.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // The star takes one more character and matching resumes behind it. For "*.ccd" and
            // "a.b.ccd" it grows from "" to "a", fails at 'b' and succeeds once it holds "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> ListGameFiles(std::string_view pattern) {
    std::string dirName, last;
    SplitLast(pattern, dirName, last);
    // Wildcards work only in the last component; the folder part is resolved as an ordinary name.
    std::string dir = dirName.empty() ? "." : ResolveGamePath(dirName);
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        // Matching is done on Windows-1252 so that '?' stands for one character, not for one byte
        // of a UTF-8 sequence.
        std::string bare = Utf8ToCp1252(e->d_name);
        if (!MatchesPattern(last, bare)) continue;
        struct stat st;
        // Uses the name as the folder gave it, since the converted one may hold '?' for characters
        // without a Windows-1252 form.
        if (::stat(Join(dir, e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(bare);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}

bool ReadGameFile(std::string_view name, std::string& bytes) {
    bytes.clear();
    std::string path = ResolveGamePath(name);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // A folder can be opened for reading too, so the type is checked on the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            // A read that fails halfway leaves no partial contents with the caller.
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteGameFileSafely(std::string_view name, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::string path = ResolveGamePath(name);
    std::string dir, last;
    SplitLast(path, dir, last);
    if (last.empty()) return fail("No file name given.");
    // The temporary file lies in the target's folder because rename cannot move a file to another
    // file system.
    std::string tmpl = dir + "." + last + ".XXXXXX";
    // mkstemp writes the chosen name into its argument, which must be changeable and end in a
    // null.
    std::vector<char> tmp(tmpl.begin(), tmpl.end());
    tmp.push_back('\0');
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return fail("Cannot create a file in the folder of " + path + ": " + std::strerror(errno));
    std::string tmpPath(tmp.data());
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The reason is taken before close and unlink, which may overwrite errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(tmpPath.c_str());
            return fail("Cannot write " + path + ": " + why);
        }
        // A write may take fewer bytes than offered; the loop goes on with the rest.
        done += static_cast<std::size_t>(n);
    }
    // Keep the permissions of a file being replaced; a new file gets the usual ones.
    struct stat st;
    mode_t mode = 0666;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a
        // new file gets 0644 instead of mkstemp's 0600.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);
    // The data must reach the disk before the rename makes it the real file; close is checked
    // because it can report a late write error.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmpPath.c_str());
        return fail("Cannot write " + path + ": " + why);
    }
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(tmpPath.c_str());
        return fail("Cannot replace " + path + ": " + why);
    }
    return true;
}

std::string StripExtension(std::string_view name) {
    std::size_t sep = name.find_last_of("\\/");
    std::size_t dot = name.find_last_of('.');
    // A dot before the last separator belongs to a folder name: "b.c\d" is returned unchanged.
    if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return std::string(name);
    return std::string(name.substr(0, dot));
}

// Folds A to Z only, whatever the locale. Bytes from 0x80 up stay as they are, so umlauts in
// different case do not match.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::string BaseName(std::string_view name) {
    std::size_t sep = name.find_last_of("\\/");
    return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

}  // namespace platform
