#pragma once
// Access to the files of the game folder. Names come as the game's data uses
// them (mixed case, '\' separators, Windows-1252 bytes) and are resolved
// case-insensitively against what is on disk. Relative names are taken from
// the current folder, which is the game folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The on-disk path (UTF-8) for a game name. Every existing component is
// matched case-insensitively; components that do not exist keep their
// spelling, so the result also serves for creating a file.
std::string ResolveGamePath(std::string_view name);

bool GameFileExists(std::string_view name);         // a regular file
bool GameDirectoryExists(std::string_view name);
// Modification time in whole seconds, or -1 when the file's status cannot be read.
int64_t GameFileTime(std::string_view name);
bool DeleteGameFile(std::string_view name);
bool CopyGameFile(std::string_view from, std::string_view to, bool failIfExists = false);
bool RenameGameFile(std::string_view from, std::string_view to);

// Regular files whose names match a pattern with '*' and '?', case-insensitively
// ("Saves\*.CCD" lists "saves/a.ccd"). Names come back bare (no folder),
// Windows-1252, sorted case-insensitively.
std::vector<std::string> ListGameFiles(std::string_view pattern);
bool MatchesPattern(std::string_view pattern, std::string_view name);

// Whole contents of a file; false when it cannot be opened.
bool ReadGameFile(std::string_view name, std::string& bytes);

// Writes through a temporary file beside the target, renamed over it only when
// the whole write succeeded. On failure the old file stays and error says why.
bool WriteGameFileSafely(std::string_view name, std::string_view bytes, std::string* error = nullptr);

// The last component's extension cut ("a\b.c\d.scn" -> "a\b.c\d").
std::string StripExtension(std::string_view name);
// The last component of a name with '\' or '/' separators.
std::string BaseName(std::string_view name);

// ASCII letters folded to lower case, as the game's names are compared.
char AsciiLower(char c);
std::string AsciiLower(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace platform
