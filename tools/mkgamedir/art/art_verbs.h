#pragma once
// The manifest verbs of the demo folder's art:
//   picture RECIPE TARGET   an 8-bit BMP drawn from a picture recipe
//   wave    RECIPE TARGET   a wave file from a sound recipe
#include "tools/mkgamedir/game_folder_builder.h"

namespace demoart {

void AddArtVerbs(demogen::BuildOptions& options);

}  // namespace demoart
