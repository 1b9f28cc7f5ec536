#pragma once
// The manifest verbs of the demo folder's art:
//   picture RECIPE TARGET   an 8-bit BMP drawn from a picture recipe
//   mask    RECIPE TARGET   a 1-bit BMP of the picture: set bits where it has
//                           the colour of its top-left pixel (a figure's ".bit")
//   wave    RECIPE TARGET   a wave file from a sound recipe
//   sheet   RECIPE TARGET   a map art group from one full-size picture: TARGET
//                           names the full-size member by its last "2d" or "3d";
//                           "2d" adds the "1d" member at 1/2, "3d" the "4d" and
//                           "5d" members at 1/2 and 1/4, each by nearest sampling
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkgamedir/game_folder_builder.h"

namespace demoart {

void AddArtVerbs(demogen::BuildOptions& options);

// The pictures and sounds that one manifest of the source folder lists, with
// every member of its sheets and its scrambled files (test fixtures:
// "mapview.manifest" is the map art and the showcase). With a filter, only the
// targets it takes.
bool BuildManifestArt(const std::string& sourceDir, const std::string& manifest, const std::string& outDir,
                      const std::string& keyText, std::string* error,
                      const std::function<bool(const std::string& target)>& only = nullptr);

// The members of an art group named by its full-size file and their
// reductions ({"Roads2d.bmp", 1}, {"Roads1d.bmp", 2}); empty when the name
// holds neither "2d" nor "3d".
std::vector<std::pair<std::string, int>> SheetMembers(const std::string& fullSizeName);

}  // namespace demoart
