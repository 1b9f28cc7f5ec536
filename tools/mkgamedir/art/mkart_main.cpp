// mkart RECIPE OUT [--resource]: draws one picture recipe as an 8-bit BMP
// (with --resource in the form a program's bitmap resource holds).
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/game_files.h"
#include "tools/mkgamedir/art/bmp_writer.h"
#include "tools/mkgamedir/art/picture_recipe.h"

int main(int argc, char** argv) {
    bool resource = false;
    std::string paths[2];
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resource") == 0)
            resource = true;
        else if (positional < 2)
            paths[positional++] = argv[i];
        else
            positional = 3;
    }
    if (positional != 2) {
        std::fprintf(stderr, "usage: mkart RECIPE OUT [--resource]\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);  // fonts without a display
    QGuiApplication app(argc, argv);
    QImage image;
    std::string bytes, error;
    if (!demoart::DrawPictureRecipe(paths[0], image, &error) || !demoart::EncodeBmp8(image, !resource, bytes, &error) ||
        !platform::WriteGameFileSafely(paths[1], bytes, &error)) {
        std::fprintf(stderr, "mkart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
