/*
 * Turns the start arguments into a relaunch flag and a file name, moves the on/off options between
 * a struct and an integer store, and starts the front end again when the flag is set. The parser
 * takes one line of text, which is the form JoinProgramArguments builds from argv.
 */
#include "scenedit/editor_app.h"

#include "platform/core/program_start.h"

EditorCommandLine ParseEditorCommandLine(std::string_view text) {
    EditorCommandLine out;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    skipBlanks();
    while (i < text.size() && text[i] == '-') {
        if (i + 1 < text.size() && text[i + 1] == 'f') out.relaunch = true;
        // A lone '-' at the end steps by one, so i stops at text.size() and substr below stays in
        // range. "-f -x a.scn" sets the flag, skips "-x" and leaves "a.scn".
        i += i + 1 < text.size() ? 2 : 1;
        skipBlanks();
    }
    out.fileName = std::string(text.substr(i));
    if (!out.fileName.empty()) out.relaunch = true;
    return out;
}

std::string JoinProgramArguments(int argc, const char* const* argv) {
    std::string out;
    // A null entry ends the list even when argc promises more.
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (i > 1) out += ' ';
        out += argv[i];
    }
    return out;
}

bool RestartFrontEnd(const EditorCommandLine& commandLine, std::string* error, std::string_view command) {
    if (!commandLine.relaunch) return true;
    return platform::StartProgram(command, error);
}

EditorOptions ReadEditorOptions(OptionStore& store) {
    EditorOptions o;
    o.prompt = store.GetInt("prompt", 1) != 0;
    o.beep = store.GetInt("beep", 1) != 0;
    o.blink = store.GetInt("blink", 1) != 0;
    o.autoScroll = store.GetInt("auto", 1) != 0;
    o.smooth = store.GetInt("smooth", 1) != 0;
    o.icons = store.GetInt("icons", 1) != 0;
    o.list = store.GetInt("list", 0) != 0;
    o.outlines = store.GetInt("outlines", 0) != 0;
    return o;
}

void WriteEditorOptions(const EditorOptions& o, OptionStore& store) {
    store.WriteInt("prompt", o.prompt);
    store.WriteInt("beep", o.beep);
    store.WriteInt("blink", o.blink);
    store.WriteInt("smooth", o.smooth);
    store.WriteInt("auto", o.autoScroll);
    store.WriteInt("icons", o.icons);
    store.WriteInt("outlines", o.outlines);
    store.WriteInt("list", o.list);
}
