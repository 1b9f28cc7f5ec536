#pragma once
// ImageMagick 6 as the independent writer and reader of picture files in
// reader tests, under Debian's own names (a plain "convert" can be another
// program on some machines).
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::gdi::testing {

inline constexpr char kImageMagickConvert[] = "convert-im6.q16";
inline constexpr char kImageMagickIdentify[] = "identify-im6.q16";

inline bool HaveImageMagick() { return std::system("command -v convert-im6.q16 >/dev/null 2>&1") == 0; }

// Runs convert-im6.q16 with the arguments, inside the folder when one is
// given; true when it succeeded.
inline bool RunConvert(const std::string& arguments, const std::string& folder = "") {
    std::string command = std::string(kImageMagickConvert) + " " + arguments;
    if (!folder.empty()) command = "cd '" + folder + "' && " + command;
    return std::system(command.c_str()) == 0;
}

// What a command line prints, its errors included ("" when it cannot start).
inline std::string ImageMagickOutput(const std::string& commandLine) {
    std::string out;
    FILE* p = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

}  // namespace platform::gdi::testing
