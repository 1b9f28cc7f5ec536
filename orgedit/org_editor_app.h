#pragma once
// The organization editor's program: command line, start-up and the restart
// of the front end at exit. Both editions run this with their own table.
#include <string>
#include <string_view>
#include <vector>

#include "orgedit/editions.h"
#include "orgedit/editor_command_line.h"

// "Varnok -i" or "Corvale -i" with a wait cursor; a start that fails is told.
void RestartFrontEnd(const OrgEdition& edition);

// The whole program: key text, settings, the frame shown maximized, the
// event loop, and the restart when started by the front end.
int RunOrgEditor(const OrgEdition& edition, const char* keyText, const char* programName, int argc, char** argv);
