#pragma once
// Helpers of the fuzz targets (<module>/fuzz/).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/testing/scoped_temp_dir.h"

namespace platform::testing {

inline std::string_view FuzzBytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A fresh folder, made current for the rest of the process (the programs run
// inside the game folder); removed when the process ends normally.
inline const ScopedTempDir& EnterFuzzFolder() {
    static ScopedTempDir folder(true);
    return folder;
}

// Each line of the text passed through code (the line without its LF);
// the line ends stay as they are.
template <class LineCoder>
std::string CodeEachLine(std::string_view text, LineCoder code) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t end = text.find('\n');
        out += code(text.substr(0, end));
        if (end == std::string_view::npos) break;
        out += '\n';
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace platform::testing
