/*
 * Splits the command text into leading switches and a file name, after joining separate arguments
 * back into one text. The join puts single blanks between arguments, so a file name that arrived
 * in pieces is whole again when parsed.
 */
#include "orgedit/editor_command_line.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

OrgEditorCommandLine ParseOrgEditorCommandLine(std::string_view text) {
    OrgEditorCommandLine result;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    while (i < text.size() && text[i] == '-') {
        // A switch is exactly two characters: "-fa.org" sets the flag and leaves "a.org" as the
        // file.
        if (i + 1 < text.size() && text[i + 1] == 'f') result.startedByFrontEnd = true;
        i += 2;
        // A lone '-' at the end moves i one past the size, where substr would throw.
        if (i > text.size()) i = text.size();
        while (i < text.size() && IsBlank(text[i])) ++i;
    }
    result.file = std::string(text.substr(i));
    if (!result.file.empty()) result.startedByFrontEnd = true;
    return result;
}

std::string JoinCommandLineArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) {
        if (!text.empty()) text += ' ';
        text += a;
    }
    return text;
}
