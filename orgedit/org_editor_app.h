#pragma once
// The organization editor's program: command line, start-up and the restart
// of the front end at exit. Both editions run this with their own table.
#include <string>
#include <string_view>
#include <vector>

#include "orgedit/editions.h"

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

// "Varnok -i" or "Corvale -i" with a wait cursor; a start that fails is told.
void RestartFrontEnd(const OrgEdition& edition);

// The whole program: key text, settings, the frame shown maximized, the
// event loop, and the restart when started by the front end.
int RunOrgEditor(const OrgEdition& edition, const char* keyText, const char* programName, int argc, char** argv);
