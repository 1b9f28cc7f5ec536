#pragma once
// The organization editor's command line: "-f" and an optional file name.
#include <string>
#include <string_view>
#include <vector>

struct OrgEditorCommandLine {
    std::string file;                // opened at the first paint; "" for none
    bool startedByFrontEnd = false;  // "-f" or a file: the front end is started again at exit
};

// Leading blanks skipped; each "-x" switch ("-f" is the only one that
// counts) with the blanks after it; the rest is the file. Scans stop at the
// end of the text, so a lone '-' at the end is no switch.
OrgEditorCommandLine ParseOrgEditorCommandLine(std::string_view text);
// The program's arguments (after its name) as one command-line text.
std::string JoinCommandLineArguments(const std::vector<std::string>& arguments);
