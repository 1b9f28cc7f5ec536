#pragma once
// The line scrambler of the game's data files: printable characters shifted by
// a key that depends on the line's length and on a key text, wrapping inside
// 32..126.
#include <string>
#include <string_view>

// Slot 1's key text; set once at start-up before any data file is read.
void SetScrambleKeyText(const char* keyText);
const char* GetScrambleKeyText();

int GetScrambleKey(std::string_view line);       // slot 1
int GetScrambleKeySlot2(std::string_view line);  // no key text: length only
int GetScrambleKeySlot3(std::string_view line);

// Decode in place.
void UnscrambleText(char* line);
void UnscrambleTextSlot2(char* line);
void UnscrambleTextSlot3(char* line);
void UnscrambleText(std::string& line);
void UnscrambleTextSlot2(std::string& line);
void UnscrambleTextSlot3(std::string& line);

// The encoded copy of a line (slot 1). Any length is accepted.
std::string ScrambleText(std::string_view line);
// The same with an explicit key text (null: none); for data-file tools and tests.
std::string ScrambleTextWithKey(std::string_view line, const char* keyText);
void UnscrambleTextWithKey(std::string& line, const char* keyText);
