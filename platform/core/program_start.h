#pragma once
// Starting other programs from the command-line texts the programs build
// ("vnedit.exe -f", "vn.exe -c A.SCN"). The text is split as Windows splits a
// command line and handed to a launcher as an argument list; no shell ever
// sees it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits a command line by the rules of the Windows C run-time: white space
// separates arguments, double quotes group, backslashes escape a quote only
// when they stand right before one. The program name (first word) takes
// quotes literally up to the closing quote and no escapes.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// One argument (not the program name) written so that SplitCommandLine gives
// it back unchanged: in quotes, with the backslash rules, when it is empty or
// holds blanks or quotes, or always when asked.
std::string QuoteCommandLineArgument(std::string_view arg, bool alwaysQuote = false);
// A file or folder name as an argument: a name that begins with '-' gets "./"
// in front, so that it can never be taken for an option; then quoted as above.
std::string FileNameArgument(std::string_view name, bool alwaysQuote = false);

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // argv[0] is the program as the command line names it. With wait, returns
    // only once the program has ended. On failure, error says why in words
    // for the user.
    virtual bool Start(const std::vector<std::string>& argv, bool wait, std::string* error) = 0;
};

// Installs the process-wide launcher (not owned); null restores the default,
// a POSIX launcher with the resolver below.
void SetProgramLauncher(ProgramLauncher* launcher);
ProgramLauncher& CurrentProgramLauncher();

// Starts a program and returns at once (the Windows WinExec form).
bool StartProgram(std::string_view commandLine, std::string* error = nullptr);
// Starts a program and waits until it has ended (CreateProcess + wait).
bool RunProgramAndWait(std::string_view commandLine, std::string* error = nullptr);

// Turns argv[0] of a command line into the argument prefix of a real program,
// or fails with a message. The default resolver maps "X.exe" to the
// executable "X" beside the running program.
using ProgramResolver =
    std::function<bool(const std::string& program, std::vector<std::string>& prefix, std::string* error)>;

class PosixLauncher : public ProgramLauncher {
public:
    explicit PosixLauncher(ProgramResolver resolver = {});
    bool Start(const std::vector<std::string>& argv, bool wait, std::string* error) override;

private:
    ProgramResolver resolver_;
};

// "vnedit.exe" -> "vnedit"; case of ".exe" ignored.
std::string StripExeSuffix(std::string_view program);
// Folder of the running executable, without a trailing '/'.
std::string ExecutableFolder();
bool ResolveBesideExecutable(const std::string& program, std::vector<std::string>& prefix, std::string* error);

// Keeps every command line instead of starting anything (tests).
class RecordingLauncher : public ProgramLauncher {
public:
    bool Start(const std::vector<std::string>& argv, bool wait, std::string* error) override;

    std::vector<std::vector<std::string>> started;  // argument lists
    std::vector<bool> waited;
    bool failNext = false;      // the next start fails
    std::string failMessage = "The program could not be started.";
};

// Installs a launcher for the lifetime of the object (tests).
class ScopedProgramLauncher {
public:
    explicit ScopedProgramLauncher(ProgramLauncher& launcher);
    ~ScopedProgramLauncher();
    ScopedProgramLauncher(const ScopedProgramLauncher&) = delete;
    ScopedProgramLauncher& operator=(const ScopedProgramLauncher&) = delete;

private:
    ProgramLauncher* previous_;
};

}  // namespace platform
