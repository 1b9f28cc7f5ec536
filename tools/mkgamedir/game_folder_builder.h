#pragma once
// Builds a game folder from the plain sources of data/demo. The folder's
// MANIFEST and every *.manifest beside it (in name order) list one target per line:
//   copy      SOURCE TARGET
//   scramble  SOURCE TARGET [lines=SPEC]   each chosen line encoded with key slot 1
// SPEC is a comma list of 1-based line numbers and ranges ("2-3,5-"); without
// it every line is encoded. '#' starts a comment line. A name with blanks is
// written in double quotes.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace demogen {

struct ManifestEntry {
    std::string verb;
    std::string source;
    std::string target;
    std::vector<std::string> options;
    int lineNumber = 0;
    std::string manifest;  // the file that lists it
};

// A verb of its own for builders with more tools (pictures, sounds).
using VerbHandler = std::function<bool(const ManifestEntry& entry, const std::string& sourceDir,
                                       const std::string& outDir, std::string* error)>;

struct BuildOptions {
    std::string sourceDir;          // holds the manifests
    std::string outDir;             // created when missing
    std::string keyText;            // the scrambler's key text
    std::map<std::string, VerbHandler> extraVerbs;
    // When not empty, only targets for which this answers true are built.
    std::function<bool(const std::string& target)> filter;
};

bool ReadManifest(const std::string& path, std::vector<ManifestEntry>& entries, std::string* error);
bool BuildGameFolder(const BuildOptions& options, std::string* error);
// Only the targets that one manifest of the source folder lists (test
// fixtures: "gamedata.manifest" is the game data without pictures or sounds).
bool BuildManifestTargets(const std::string& sourceDir, const std::string& manifest, const std::string& outDir,
                          const std::string& keyText, std::string* error);

// True when 1-based line `number` is chosen by a SPEC ("" chooses all).
bool LineSelected(const std::string& spec, int number);
// Encodes the chosen lines of a text; line ends stay LF.
std::string ScrambleLines(const std::string& text, const std::string& spec, const char* keyText);

}  // namespace demogen
