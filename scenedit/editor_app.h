#pragma once
// The scenario editor's start and end without the window system: the command
// line, the options kept in the profile section "Options", and the restart
// of the front end at exit.
#include <string>
#include <string_view>

// What the command line asks for. The editor was started by the front end
// when it holds "-f" or a file name; the name is kept and never opened (the
// front end names no file it wants opened).
struct EditorCommandLine {
    bool relaunch = false;
    std::string fileName;
};

// The command line without the program name: blanks skipped; while the next
// character is '-', "-f" sets the flag and any other letter is ignored (the
// '-' and its letter, never past the end, then the blanks after them); what
// remains is the file name, which also sets the flag.
EditorCommandLine ParseEditorCommandLine(std::string_view text);
// The program's arguments after its name as one command line, blank-separated.
std::string JoinProgramArguments(int argc, const char* const* argv);

// The front end's command line at exit.
inline constexpr const char* kFrontEndRestart = "Varnok -i";
// Starts the front end when the editor was started by it; true when nothing
// had to be done or the start succeeded, else false with the reason.
bool RestartFrontEnd(const EditorCommandLine& commandLine, std::string* error = nullptr,
                     std::string_view command = kFrontEndRestart);

// The persistent options; each is on or off.
struct EditorOptions {
    bool prompt = true;      // File Open at start-up
    bool beep = true;        // beep on refused edits
    bool blink = true;       // blinking hot spot
    bool autoScroll = true;  // edge scrolling
    bool smooth = true;      // smooth scrolling
    bool icons = true;       // graphical unit icons
    bool list = false;       // Unit List panel
    bool outlines = false;   // hex outlines
};

inline constexpr const char* kOptionsSection = "Options";

// The integer values of one profile section.
class OptionStore {
public:
    virtual ~OptionStore() = default;
    virtual int GetInt(const char* entry, int defaultValue) = 0;
    virtual void WriteInt(const char* entry, int value) = 0;
};

// Reads "prompt", "beep", "blink", "auto", "smooth", "icons", "list" and
// "outlines" in that order; a missing value keeps its default, a stored 0 is
// off and any other number on.
EditorOptions ReadEditorOptions(OptionStore& store);
// Writes the eight values as 0 or 1 in the order "prompt", "beep", "blink",
// "smooth", "auto", "icons", "outlines", "list".
void WriteEditorOptions(const EditorOptions& options, OptionStore& store);
