#pragma once
// The line scrambler of the game's data files: printable characters shifted by
// a key that depends on the line's length and on a key text, wrapping inside
// 32..126.
#include <string>
#include <string_view>

// Slot 1's key text; every program's main sets it once, before any data file
// is read. None until then.
void SetScrambleKeyText(const char* keyText);
const char* GetScrambleKeyText();

// What a reader reports when it meets a slot-1 line before the key text is set.
inline constexpr char kNoScrambleKeyError[] = "The key text of the data files is not set";

int GetScrambleKey(std::string_view line);       // slot 1
int GetScrambleKeySlot2(std::string_view line);  // no key text: length only
int GetScrambleKeySlot3(std::string_view line);

// Decode in place. Slot 1 refuses (false, the line as it was) while no key
// text is set: decoding with a wrong key would hand the reader garbage.
[[nodiscard]] bool UnscrambleText(char* line);
void UnscrambleTextSlot2(char* line);
void UnscrambleTextSlot3(char* line);
[[nodiscard]] bool UnscrambleText(std::string& line);
void UnscrambleTextSlot2(std::string& line);
void UnscrambleTextSlot3(std::string& line);

// The encoded copy of a line (slot 1). Any length is accepted.
std::string ScrambleText(std::string_view line);
// The same with an explicit key text (null: none); for data-file tools and tests.
std::string ScrambleTextWithKey(std::string_view line, const char* keyText);
void UnscrambleTextWithKey(std::string& line, const char* keyText);
