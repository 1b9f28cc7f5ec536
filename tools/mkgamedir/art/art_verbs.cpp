/*
 * Turns the entries of an art manifest into picture and sound files. Each verb handler joins the
 * source folder and the entry's source, builds the whole file in memory and hands it to Write, so
 * a step that fails ends the chain before that file is written and leaves its message in error.
 * Pictures pass from the recipe through a QImage to one of the BMP encoders, and sounds pass from
 * recipe text to the wave renderer. BuildManifestArt registers these handlers and runs the folder
 * builder with a filter that admits only targets of the named manifest.
 */
#include "tools/mkgamedir/art/art_verbs.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/core/game_files.h"
#include "tools/mkgamedir/art/bmp_writer.h"
#include "tools/mkgamedir/art/picture_recipe.h"
#include "tools/mkgamedir/art/wave_recipe.h"

namespace demoart {

namespace {

// The target may carry a folder of its own, so the parent of the joined path is created first. A
// folder that exists already is no error.
bool Write(const std::string& outDir, const std::string& target, const std::string& bytes, std::string* error) {
    const std::string path = outDir + "/" + target;
    // Variant strips live in a folder of their own ("Special/").
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        if (error) *error = "cannot create the folder for " + path + ": " + ec.message();
        return false;
    }
    return platform::WriteGameFileSafely(path, bytes, error);
}

}  // namespace

std::vector<std::pair<std::string, int>> SheetMembers(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // Scans backwards so that the last pair counts. The bound keeps at - 1 at or after start, so a
    // "2d" in a folder name is not matched.
    for (std::size_t at = name.size(); at-- > start + 1;) {
        const char digit = name[at - 1], d = name[at];
        if ((d != 'd' && d != 'D') || (digit != '2' && digit != '3')) continue;
        // Only the digit changes; the letter's case and the rest of the name stay. "icons3D.bmp"
        // gives "icons4D.bmp" and "icons5D.bmp".
        auto with = [&](char c) { return name.substr(0, at - 1) + c + name.substr(at); };
        if (digit == '2') return {{name, 1}, {with('1'), 2}};
        return {{name, 1}, {with('4'), 2}, {with('5'), 4}};
    }
    return {};
}

void AddArtVerbs(demogen::BuildOptions& options) {
    options.extraVerbs["picture"] = [](const demogen::ManifestEntry& e, const std::string& sourceDir,
                                       const std::string& outDir, std::string* error) {
        QImage image;
        std::string bytes;
        return DrawPictureRecipe(sourceDir + "/" + e.source, image, error) &&
               EncodeBmp8(image, true, bytes, error) && Write(outDir, e.target, bytes, error);
    };
    options.extraVerbs["mask"] = [](const demogen::ManifestEntry& e, const std::string& sourceDir,
                                    const std::string& outDir, std::string* error) {
        QImage image;
        std::string bytes;
        return DrawPictureRecipe(sourceDir + "/" + e.source, image, error) && EncodeBmp1(image, bytes, error) &&
               Write(outDir, e.target, bytes, error);
    };
    options.extraVerbs["sheet"] = [](const demogen::ManifestEntry& e, const std::string& sourceDir,
                                     const std::string& outDir, std::string* error) {
        // The name is checked before anything is drawn, so a target that names no group costs no
        // work and writes no file.
        const auto members = SheetMembers(e.target);
        if (members.empty()) {
            if (error) *error = e.target + ": a sheet's name holds \"2d\" or \"3d\"";
            return false;
        }
        QImage image;
        if (!DrawPictureRecipe(sourceDir + "/" + e.source, image, error)) return false;
        for (const auto& [name, factor] : members) {
            std::string bytes;
            // Each member is sampled from the full picture, not from the member before it: an 8 x
            // 8 sheet gives 4 x 4 and 2 x 2. Members already written stay on disk when a later one
            // fails.
            const QImage member = factor == 1 ? image : NearestReduced(image, factor);
            if (!EncodeBmp8(member, true, bytes, error) || !Write(outDir, name, bytes, error)) return false;
        }
        return true;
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

namespace demoart {

bool BuildManifestArt(const std::string& sourceDir, const std::string& manifest, const std::string& outDir,
                      const std::string& keyText, std::string* error,
                      const std::function<bool(const std::string& target)>& only) {
    std::vector<demogen::ManifestEntry> entries;
    if (!demogen::ReadManifest(sourceDir + "/" + manifest, entries, error)) return false;
    std::set<std::string> targets;
    // A sheet is listed once, by its full-size name. Its reduced members need no entry here
    // because the sheet handler writes them itself.
    for (const auto& e : entries) targets.insert(e.target);
    demogen::BuildOptions options;
    options.sourceDir = sourceDir;
    options.outDir = outDir;
    options.keyText = keyText;
    AddArtVerbs(options);
    // An empty only admits all the targets of the manifest; otherwise both conditions must hold.
    options.filter = [targets, only](const std::string& target) {
        return targets.count(target) > 0 && (!only || only(target));
    };
    return demogen::BuildGameFolder(options, error);
}

}  // namespace demoart
