// mkgamedir SOURCE_DIR OUT_DIR [--key TEXT]: builds the demo game folder.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gamedata/build_key.h"
#include "tools/mkgamedir/art/art_verbs.h"
#include "tools/mkgamedir/game_folder_builder.h"

// Exits with 2 for a bad command line, 1 for a failed build and 0 on success.
int main(int argc, char** argv) {
    demogen::BuildOptions options;
    options.keyText = kBuildKeyText;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
            options.keyText = argv[++i];
        } else if (positional == 0) {
            options.sourceDir = argv[i];
            ++positional;
        } else if (positional == 1) {
            options.outDir = argv[i];
            ++positional;
        } else {
            // Any further plain argument lands here again, so the count can't return to 2 and the
            // usage text is shown.
            positional = 99;
        }
    }
    if (positional != 2) {
        std::fprintf(stderr, "usage: mkgamedir SOURCE_DIR OUT_DIR [--key TEXT]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // the art needs fonts, not a display
    // Qt chooses its platform when this object is constructed, so the variable must be set before
    // it. It lives until main returns and so covers the whole build.
    QGuiApplication app(argc, argv);
    demoart::AddArtVerbs(options);
    std::string error;
    if (!demogen::BuildGameFolder(options, &error)) {
        std::fprintf(stderr, "mkgamedir: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
