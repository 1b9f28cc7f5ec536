/*
 * Splits command-line text into arguments and starts the named program without a shell.
 * StartProgram and RunProgramAndWait both go through StartWith, which hands the list to the
 * launcher in force; the POSIX one turns the first argument into a real path before it spawns. The
 * launcher in force is one process-wide pointer without a lock, and null there means the built-in
 * launcher.
 */
#include "platform/core/program_start.h"

#include "platform/core/game_files.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// POSIX leaves this declaration to the program. It is passed on so that the child gets this
// process's environment.
extern char** environ;

namespace platform {

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    std::size_t i = 0, n = line.size();
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < n && isBlank(line[i])) ++i;
    // A blank line gives an empty list, which StartWith refuses.
    if (i >= n) return args;

    // Program name: quotes taken literally, no escapes.
    std::string program;
    if (line[i] == '"') {
        ++i;
        while (i < n && line[i] != '"') program.push_back(line[i++]);
        // Steps over the closing quote; without one, the name has run to the end of the line.
        if (i < n) ++i;
    } else {
        while (i < n && !isBlank(line[i])) program.push_back(line[i++]);
    }
    args.push_back(program);

    for (;;) {
        while (i < n && isBlank(line[i])) ++i;
        if (i >= n) break;
        std::string arg;
        // Quotes may open and close within one argument: a"b c"d gives ab cd.
        bool quoted = false;
        while (i < n && (quoted || !isBlank(line[i]))) {
            if (line[i] == '\\') {
                // The whole run of backslashes is counted first, because its meaning depends on
                // whether a quote follows.
                std::size_t slashes = 0;
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    // Each pair before a quote gives one backslash, and an odd one left over makes
                    // the quote literal: three and a quote give \". After an even count the quote
                    // is left for the next pass, which takes it as a delimiter.
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg.push_back('"');  // "" inside quotes is a literal quote
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg.push_back(line[i++]);
            }
        }
        // Added even when empty, so that "" on the command line counts as an argument.
        args.push_back(arg);
    }
    return args;
}

std::string QuoteCommandLineArgument(std::string_view arg, bool alwaysQuote) {
    // Backslashes alone need no quotes, since without a quote behind them they are read literally.
    bool needs = alwaysQuote || arg.empty() || arg.find_first_of(" \t\n\r\"") != std::string_view::npos;
    if (!needs) return std::string(arg);
    std::string out = "\"";
    std::size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Backslashes count only before a quote: there they are doubled.
        out.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
        slashes = 0;
        out.push_back(c);
    }
    out.append(2 * slashes, '\\');  // before the closing quote
    out.push_back('"');
    return out;
}

std::string FileNameArgument(std::string_view name, bool alwaysQuote) {
    // Quoting alone would not help against a leading '-', because the quotes are gone once the
    // line is split.
    std::string safe = !name.empty() && name[0] == '-' ? "./" + std::string(name) : std::string(name);
    return QuoteCommandLineArgument(safe, alwaysQuote);
}

namespace {

PosixLauncher& DefaultLauncher() {
    // Built on first use, so it is ready even for a start during static initialization.
    static PosixLauncher launcher;
    return launcher;
}

ProgramLauncher* g_launcher = nullptr;

bool StartWith(std::string_view commandLine, bool wait, std::string* error) {
    std::vector<std::string> argv = SplitCommandLine(commandLine);
    // A line that begins with "" does give a list, but one with an empty program name.
    if (argv.empty() || argv[0].empty()) {
        if (error) *error = "No program was named.";
        return false;
    }
    return CurrentProgramLauncher().Start(argv, wait, error);
}

}  // namespace

void SetProgramLauncher(ProgramLauncher* launcher) { g_launcher = launcher; }

ProgramLauncher& CurrentProgramLauncher() { return g_launcher ? *g_launcher : DefaultLauncher(); }

bool StartProgram(std::string_view commandLine, std::string* error) {
    return StartWith(commandLine, false, error);
}

bool RunProgramAndWait(std::string_view commandLine, std::string* error) {
    return StartWith(commandLine, true, error);
}

std::string StripExeSuffix(std::string_view program) {
    std::string p(program);
    // A name that is just ".exe" is kept, as cutting it would leave nothing.
    if (p.size() > 4 && EqualNoCase(std::string_view(p).substr(p.size() - 4), ".exe")) p.resize(p.size() - 4);
    return p;
}

std::string ExecutableFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating null, so the length it returns sets the end.
    std::string path(buf, static_cast<std::size_t>(n));
    std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos || cut == 0 ? std::string(cut == 0 ? "/" : ".") : path.substr(0, cut);
}

bool ResolveBesideExecutable(const std::string& program, std::vector<std::string>& prefix, std::string* error) {
    std::string base = StripExeSuffix(program);
    // Only bare names are accepted, which keeps the lookup to the folder of the running program.
    // Both separators are tested because names may come in Windows form.
    if (base.find('/') != std::string::npos || base.find('\\') != std::string::npos) {
        if (error) *error = "The program \"" + program + "\" is not one of this system's programs.";
        return false;
    }
    std::string path = ExecutableFolder() + "/" + base;
    if (::access(path.c_str(), X_OK) != 0) {
        if (error) *error = "The program \"" + program + "\" was not found beside this program.";
        return false;
    }
    prefix = {path};
    return true;
}

PosixLauncher::PosixLauncher(ProgramResolver resolver) : resolver_(std::move(resolver)) {
    // Calling an empty std::function would throw, so the default takes its place here and Start
    // can call it unchecked.
    if (!resolver_) resolver_ = ResolveBesideExecutable;
}

bool PosixLauncher::Start(const std::vector<std::string>& argv, bool wait, std::string* error) {
    if (argv.empty()) {
        if (error) *error = "No program was named.";
        return false;
    }
    std::vector<std::string> full;
    if (!resolver_(argv[0], full, error)) return false;
    if (full.empty()) {
        if (error) *error = "The program \"" + argv[0] + "\" is not configured.";
        return false;
    }
    // The resolver's prefix replaces argv[0] and may hold several arguments; the caller's own
    // follow it.
    full.insert(full.end(), argv.begin() + 1, argv.end());
    std::vector<char*> cargs;
    // These pointers lead into the strings of full, which must stay unchanged until the spawn is
    // done.
    for (std::string& a : full) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    // Children that are not waited for are reaped by the system; a waited-for
    // child needs the default disposition so that its status can be collected.
    void (*previous)(int) = ::signal(SIGCHLD, wait ? SIG_DFL : SIG_IGN);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno, so the message below is made from
    // rc.
    int rc = ::posix_spawnp(&pid, cargs[0], nullptr, nullptr, cargs.data(), environ);
    if (rc == 0 && wait) {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated. The exit status is not passed
        // on: true means that the program ran and ended, not that it succeeded.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Without wait the ignoring disposition stays in force, because the child ends at some later
    // time and must still be reaped then.
    if (wait) ::signal(SIGCHLD, previous);
    if (rc != 0) {
        if (error) *error = "The program \"" + argv[0] + "\" could not be started: " + std::strerror(rc);
        return false;
    }
    return true;
}

bool RecordingLauncher::Start(const std::vector<std::string>& argv, bool wait, std::string* error) {
    if (failNext) {
        // The failure applies to one start only, and that start is not recorded.
        failNext = false;
        if (error) *error = failMessage;
        return false;
    }
    started.push_back(argv);
    // Entry i here belongs to entry i of started, so both must be extended together.
    waited.push_back(wait);
    return true;
}

// Remembers the raw pointer, null included, so nested scopes restore correctly when they end in
// reverse order. The launcher must outlive this object.
ScopedProgramLauncher::ScopedProgramLauncher(ProgramLauncher& launcher) : previous_(g_launcher) {
    g_launcher = &launcher;
}

ScopedProgramLauncher::~ScopedProgramLauncher() { g_launcher = previous_; }

}  // namespace platform
