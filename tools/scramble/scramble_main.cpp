// scramble [-d] [--slot N] [--key TEXT] [--lines SPEC] [-t TEXT | FILE]
// Encodes (or with -d decodes) data lines for authors of data files. Output
// goes to standard output. Slots 2 and 3 have no key text.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/core/game_files.h"
#include "platform/core/text_reader.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace {

// Returns the exit code so that callers can print the text and leave in one statement.
int Usage() {
    std::fprintf(stderr, "usage: scramble [-d] [--slot 1|2|3] [--key TEXT] [--lines SPEC] [-t TEXT | FILE]\n");
    return 2;
}

}  // namespace

// Gathers the options, takes input from -t, a file or standard input in that order of preference,
// then encodes or decodes it line by line.
int main(int argc, char** argv) {
    bool decode = false;
    int slot = 1;
    std::string key = kBuildKeyText;
    std::string spec;
    std::string text;
    // Kept apart from the text itself so that -t with an empty string still counts as input.
    bool haveText = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-d") decode = true;
        else if (a == "--slot" && i + 1 < argc) slot = std::atoi(argv[++i]);
        else if (a == "--key" && i + 1 < argc) key = argv[++i];
        else if (a == "--lines" && i + 1 < argc) spec = argv[++i];
        else if (a == "-t" && i + 1 < argc) { text = argv[++i]; haveText = true; }
        else if (!a.empty() && a[0] != '-' && file.empty()) file = a;
        else return Usage();
    }
    // A slot that is not a number reads as 0 and is refused here too.
    if (slot < 1 || slot > 3) return Usage();
    // Points into key, which must stay unchanged from here on.
    const char* keyText = slot == 1 ? key.c_str() : nullptr;

    std::string input;
    if (haveText) {
        // The added line end makes the output finish with one as well.
        input = text + "\n";
    } else if (!file.empty()) {
        if (!platform::ReadGameFile(file, input)) {
            std::fprintf(stderr, "scramble: cannot read %s\n", file.c_str());
            return 1;
        }
    } else {
        input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    std::string output;
    if (!decode) {
        output = demogen::ScrambleLines(input, spec, keyText);
    } else {
        // Splits the text the same way ScrambleLines does, so a given SPEC picks the same line
        // numbers in both directions.
        std::string plain = platform::DropCrBeforeLf(input);
        std::size_t start = 0;
        int number = 0;
        while (start < plain.size()) {
            std::size_t end = plain.find('\n', start);
            bool hasEnd = end != std::string::npos;
            std::string line = plain.substr(start, hasEnd ? end - start : std::string::npos);
            // Decodes line in place. The counter advances inside the call, so lines that are not
            // chosen are counted too and pass through as they are.
            if (demogen::LineSelected(spec, ++number)) UnscrambleTextWithKey(line, keyText);
            output += line;
            if (hasEnd) output.push_back('\n');
            // Without a final line end, start moves to the end of the text and the loop stops.
            start = hasEnd ? end + 1 : plain.size();
        }
    }
    // Written by length, so a zero byte in the result would not cut the output short.
    std::fwrite(output.data(), 1, output.size(), stdout);
    return 0;
}
