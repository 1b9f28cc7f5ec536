#include "tools/mkgamedir/art/art_verbs.h"

#include "platform/core/game_files.h"
#include "tools/mkgamedir/art/bmp_writer.h"
#include "tools/mkgamedir/art/picture_recipe.h"
#include "tools/mkgamedir/art/wave_recipe.h"

namespace demoart {

namespace {

bool Write(const std::string& outDir, const std::string& target, const std::string& bytes, std::string* error) {
    return platform::WriteGameFileSafely(outDir + "/" + target, bytes, error);
}

}  // namespace

void AddArtVerbs(demogen::BuildOptions& options) {
    options.extraVerbs["picture"] = [](const demogen::ManifestEntry& e, const std::string& sourceDir,
                                       const std::string& outDir, std::string* error) {
        QImage image;
        std::string bytes;
        return DrawPictureRecipe(sourceDir + "/" + e.source, image, error) &&
               EncodeBmp8(image, true, bytes, error) && Write(outDir, e.target, bytes, error);
    };
    options.extraVerbs["wave"] = [](const demogen::ManifestEntry& e, const std::string& sourceDir,
                                    const std::string& outDir, std::string* error) {
        std::string recipe, bytes;
        if (!platform::ReadGameFile(sourceDir + "/" + e.source, recipe)) {
            if (error) *error = "cannot read " + e.source;
            return false;
        }
        return RenderWaveRecipe(recipe, bytes, error) && Write(outDir, e.target, bytes, error);
    };
}

}  // namespace demoart
