#pragma once
// Little-endian fields of the file headers the art writes (BMP, RIFF).
#include <cstdint>
#include <string>

namespace demoart {

inline void Put16(std::string& b, uint32_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void Put32(std::string& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

}  // namespace demoart
