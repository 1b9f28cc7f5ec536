#pragma once
// The libraries hold text as Windows-1252 bytes; the user interface and the
// file system speak UTF-8. These two helpers are the only crossing.
#include <string>
#include <string_view>

namespace platform {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 form become '?'. Bytes that are not valid
// UTF-8 are taken as Windows-1252 already.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace platform
