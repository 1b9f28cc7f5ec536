#pragma once
// The programs' settings: QSettings under the maker "Zendrel" and the
// program's name, the Linux form of the registry keys the programs used
// (on Linux ~/.config/Zendrel/<program>.conf; values missing there are also
// looked up in ~/.config/Zendrel.conf, shared by all programs of the suite).
#include <memory>
#include <string>

class QSettings;

namespace platform::ui {

inline constexpr const char* kMakerName = "Zendrel";

// The settings of the running program (QCoreApplication's application name)
// or of the program named.
std::unique_ptr<QSettings> OpenProfile();
std::unique_ptr<QSettings> OpenProfile(const std::string& programName);

// The profile calls of the editors. Texts are Windows-1252 bytes.
int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& defaultValue);
bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);

// The front end's media folder: the text value "CDROM" of the settings of
// "Varnok" (Windows-1252 bytes). Empty when it is missing or not a text.
std::string ReadMediaFolderSetting();

// Keeps every program's settings below this folder from now on (tests, demo).
void SetSettingsFolder(const std::string& folder);

}  // namespace platform::ui
