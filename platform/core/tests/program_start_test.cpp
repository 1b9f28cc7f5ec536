/*
 * Checks how one command-line string becomes an argument list and back, and how a launcher
 * receives that list. Quoting and splitting are tested as inverses of each other. StartProgram and
 * RunProgramAndWait are observed through a recording launcher put in place by a scope object,
 * while the last test hands PosixLauncher its arguments directly, with no command line to split.
 */
#include "platform/core/program_start.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CommandLine, SplitsAsWindowsDoes) {
    using V = std::vector<std::string>;
    // Backslashes are plain unless a quote follows. Two before a quote give one backslash and the
    // quote still closes, one before it gives a literal quote, and a doubled quote inside quotes
    // gives one quote.
    const struct {
        const char* line;
        V args;
    } cases[] = {
        {"vnedit.exe -f", V{"vnedit.exe", "-f"}},
        {"  vn.exe   -c A.SCN ", V{"vn.exe", "-c", "A.SCN"}},
        {"vn.exe \"My Battle.scn\"", V{"vn.exe", "My Battle.scn"}},
        {"\"C:\\Program Files\\vn.exe\" x", V{"C:\\Program Files\\vn.exe", "x"}},
        {"p a\\\\b c\\\"d", V{"p", "a\\\\b", "c\"d"}},
        {"p \"a\\\\\" b", V{"p", "a\\", "b"}},
        {"p \"say \"\"hi\"\"\"", V{"p", "say \"hi\""}},
        {"p \"\"", V{"p", ""}},
        {"p ab\"c d\"e", V{"p", "abc de"}},
        {"", V{}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(CommandLine, QuotedArgumentsSplitBackUnchanged) {
    // "C:\My Games\" is the hard one: it needs quotes for its blank, and its last backslash must
    // then be doubled or it would escape the closing quote.
    const char* args[] = {"plain", "", "a b", "say \"hi\"", "a\\b", "tail\\", "x\\\"y", "C:\\My Games\\"};
    for (const char* a : args) {
        std::string line = "p " + QuoteCommandLineArgument(a) + " " + QuoteCommandLineArgument(a, true);
        EXPECT_EQ(SplitCommandLine(line), (std::vector<std::string>{"p", a, a})) << line;
    }
    EXPECT_EQ(QuoteCommandLineArgument("plain"), "plain");
    EXPECT_EQ(QuoteCommandLineArgument("intro.smk", true), "\"intro.smk\"");
    // A leading dash would read as an option, so the name gets "./" in front. An inner dash needs
    // no such prefix.
    EXPECT_EQ(FileNameArgument("-o.SCN"), "./-o.SCN");
    EXPECT_EQ(FileNameArgument("My -x.SCN"), "\"My -x.SCN\"");
    EXPECT_EQ(SplitCommandLine("vn.exe " + FileNameArgument("-h A.SCN")),
              (std::vector<std::string>{"vn.exe", "./-h A.SCN"}));
}

TEST(CommandLine, RecordingLauncherKeepsArgumentListsAndCanFail) {
    RecordingLauncher rec;
    ScopedProgramLauncher scope(rec);
    EXPECT_TRUE(StartProgram("vn.exe -c \"A B.SCN\""));
    EXPECT_TRUE(RunProgramAndWait("SMACKPLW intro.smk"));
    rec.failNext = true;
    std::string error;
    EXPECT_FALSE(StartProgram("kp.exe", &error));
    EXPECT_EQ(error, rec.failMessage);
    // The failed start leaves no entry.
    ASSERT_EQ(rec.started.size(), 2u);
    EXPECT_EQ(rec.started[0], (std::vector<std::string>{"vn.exe", "-c", "A B.SCN"}));
    // Runs parallel to `started`: true marks the call that waited.
    EXPECT_EQ(rec.waited, (std::vector<bool>{false, true}));
    // A blank line splits into no arguments, so there is no program to start.
    EXPECT_FALSE(StartProgram("   ", &error));
}

TEST(CommandLine, PosixLauncherRunsWithoutAShell) {
    // "sh" with a file name holding shell syntax: the name arrives as one argument.
    PosixLauncher launcher([](const std::string& p, std::vector<std::string>& prefix, std::string*) {
        prefix = {p == "true.exe" ? "true" : p};
        return true;
    });
    std::string error;
    EXPECT_TRUE(launcher.Start({"true.exe", "; rm -rf /"}, true, &error)) << error;
    EXPECT_FALSE(launcher.Start({"no-such-program-anywhere"}, true, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(StripExeSuffix("VNEDIT.EXE"), "VNEDIT");
    EXPECT_EQ(StripExeSuffix("SMACKPLW"), "SMACKPLW");
}
