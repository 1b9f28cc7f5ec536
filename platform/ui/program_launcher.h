#pragma once
// The launcher behind platform::StartProgram for the Qt programs. A command
// line names its program the Windows way ("vnedit.exe", "vn.exe"):
// - a key of that name in the settings group "Programs" gives the command
//   that runs it: a text is split like a command line (a text that names an
//   existing file is that one program, blanks and all); a list ("a, b, c")
//   is the argument list as it stands;
// - otherwise the suite's own programs (vnedit, vnorg, vnorg-corvale,
//   Varnok) are the executables beside the running one;
// - anything else (the engine "vn.exe", "vnmap.exe", "kp.exe", the video
//   player "SMACKPLW", "Corvale") is not set up, and the start fails with a
//   message that says where to set it up.
// The arguments are Windows-1252 bytes inside the programs and reach the
// started program as UTF-8.
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform::ui {

bool IsOwnProgram(std::string_view program);
bool ResolveProgram(const std::string& program, std::vector<std::string>& prefix, std::string* error);

// Makes the settings launcher the one platform::StartProgram uses.
void InstallProgramLauncher();

inline constexpr const char* kProgramStartCaption = "Program Start Error";

// StartProgram; when the program cannot be started the user is told why in a
// message box (caption kProgramStartCaption) and false comes back.
bool StartProgramOrTell(std::string_view commandLine, QWidget* owner = nullptr);
// The message box of a failed start (error as StartProgram gave it).
void ShowProgramStartError(const std::string& error, QWidget* owner = nullptr);

}  // namespace platform::ui
