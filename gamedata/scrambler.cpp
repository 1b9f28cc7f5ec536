/*
 * Shifts the printable characters of a line by a key, wrapping them within 95 values, and shifts
 * them back again. KeyFor derives the key from the line's length and a key text; coding keeps the
 * length, so the encoder and the decoder arrive at the same key. Slot 1 takes its text from
 * process-wide state, which SetScrambleKeyText has to fill before slot-1 lines can be decoded,
 * while slots 2 and 3 go by length alone.
 */
#include "gamedata/scrambler.h"

#include <cstring>

namespace {

std::string g_keyText;
// Kept apart from g_keyText so that an empty key text that was set still counts as set.
bool g_keySet = false;

// A line of 5 characters with the key text "AB" gets 5 + 65 + 66 = 136. Bytes above 127 count as
// negative numbers, whatever the platform's plain char does.
int KeyFor(std::string_view line, const char* keyText) {
    int key = static_cast<int>(line.size());
    if (keyText)
        for (const char* p = keyText; *p; ++p) key += static_cast<signed char>(*p);
    // A shift of 95 would leave every character as it was.
    return key == 95 ? 96 : key;
}

// With key 136 an 'A' (65) becomes 201, and taking off 95 once gives 106. Bytes outside the tested
// range pass through as they are.
char EncodeByte(unsigned char b, int key) {
    if (b < 32 || b >= 128) return static_cast<char>(b);
    int t = b + key;
    if (t > 126) t -= 95 * ((t - 32) / 95);
    return static_cast<char>(t);
}

// The reverse wrap: with key 136 the byte 106 becomes -30, and adding 95 once gives 65 again.
char DecodeByte(unsigned char b, int key) {
    if (b < 32 || b >= 128) return static_cast<char>(b);
    int t = b - key;
    if (t < 32) t += 95 * ((126 - t) / 95);
    return static_cast<char>(t);
}

void DecodeInPlace(char* line, std::size_t len, int key) {
    for (std::size_t i = 0; i < len; ++i) line[i] = DecodeByte(static_cast<unsigned char>(line[i]), key);
}

// The pointer goes into g_keyText, so the next SetScrambleKeyText may invalidate it.
const char* SlotOneKey() { return g_keySet ? g_keyText.c_str() : nullptr; }

}  // namespace

void SetScrambleKeyText(const char* keyText) {
    g_keySet = keyText != nullptr;
    g_keyText = keyText ? keyText : "";
}

const char* GetScrambleKeyText() { return SlotOneKey(); }

int GetScrambleKey(std::string_view line) { return KeyFor(line, SlotOneKey()); }
int GetScrambleKeySlot2(std::string_view line) { return KeyFor(line, nullptr); }
int GetScrambleKeySlot3(std::string_view line) { return KeyFor(line, nullptr); }

bool UnscrambleText(char* line) {
    if (!g_keySet) return false;
    std::size_t len = std::strlen(line);
    DecodeInPlace(line, len, GetScrambleKey(std::string_view(line, len)));
    return true;
}

void UnscrambleTextSlot2(char* line) {
    std::size_t len = std::strlen(line);
    DecodeInPlace(line, len, GetScrambleKeySlot2(std::string_view(line, len)));
}

void UnscrambleTextSlot3(char* line) {
    std::size_t len = std::strlen(line);
    DecodeInPlace(line, len, GetScrambleKeySlot3(std::string_view(line, len)));
}

// Unlike the char* form, this takes the length from the string, so an embedded zero byte counts
// towards the key and does not end the line.
bool UnscrambleText(std::string& line) {
    if (!g_keySet) return false;
    DecodeInPlace(line.data(), line.size(), GetScrambleKey(line));
    return true;
}
void UnscrambleTextSlot2(std::string& line) { DecodeInPlace(line.data(), line.size(), GetScrambleKeySlot2(line)); }
void UnscrambleTextSlot3(std::string& line) { DecodeInPlace(line.data(), line.size(), GetScrambleKeySlot3(line)); }

std::string ScrambleText(std::string_view line) { return ScrambleTextWithKey(line, SlotOneKey()); }

std::string ScrambleTextWithKey(std::string_view line, const char* keyText) {
    int key = KeyFor(line, keyText);
    std::string out(line.size(), '\0');
    for (std::size_t i = 0; i < line.size(); ++i) out[i] = EncodeByte(static_cast<unsigned char>(line[i]), key);
    return out;
}

void UnscrambleTextWithKey(std::string& line, const char* keyText) {
    DecodeInPlace(line.data(), line.size(), KeyFor(line, keyText));
}
