/*
 * Builds the output folder from manifest entries. Every manifest is parsed into one list before
 * anything is written, then the entries are carried out in order: copy and scramble here, other
 * verbs through handlers the caller supplies. The first failure stops the run and leaves earlier
 * targets in place. Errors travel up as a false return plus a message, which gains the manifest
 * name and line number where an entry is at fault. The line selection and encoding also work on
 * their own, without a manifest.
 */
#include "tools/mkgamedir/game_folder_builder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "gamedata/scrambler.h"
#include "platform/core/game_files.h"
#include "platform/core/text_reader.h"

namespace demogen {

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

// Creates each leading part of the path in turn: "a/b" makes "a", then "a/b". The slash is added
// to cur only after the check, so the names passed to mkdir do not end in the slash just reached.
// A part that already exists counts as success, which lets targets share folders.
bool MakeDirs(const std::string& path) {
    std::string cur;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!cur.empty() && cur != "/" && ::mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return false;
        }
        if (i < path.size()) cur.push_back(path[i]);
    }
    return true;
}

bool ReadPlain(const std::string& path, std::string& bytes) {
    // Sources are plain files addressed by their exact path.
    return platform::ReadGameFile(path, bytes);
}

// The target may name subfolders, as in "Sub/Plain.TXT"; they are created before the file is
// written.
bool WriteTarget(const std::string& outDir, const std::string& target, const std::string& bytes, std::string* error) {
    std::string path = outDir + "/" + target;
    std::size_t cut = path.find_last_of('/');
    if (cut != std::string::npos && !MakeDirs(path.substr(0, cut)))
        return Fail(error, "cannot create the folder for " + path);
    std::string why;
    if (!platform::WriteGameFileSafely(path, bytes, &why)) return Fail(error, why);
    return true;
}

// The first match wins. A missing option gives "", which LineSelected takes as every line.
std::string OptionValue(const ManifestEntry& e, const std::string& name) {
    for (const std::string& o : e.options)
        if (o.rfind(name + "=", 0) == 0) return o.substr(name.size() + 1);
    return "";
}

}  // namespace

bool LineSelected(const std::string& spec, int number) {
    if (spec.empty()) return true;
    std::stringstream ss(spec);
    std::string item;
    while (std::getline(ss, item, ',')) {
        if (item.empty()) continue;
        std::size_t dash = item.find('-');
        if (dash == std::string::npos) {
            if (std::atoi(item.c_str()) == number) return true;
            continue;
        }
        int lo = dash == 0 ? 1 : std::atoi(item.substr(0, dash).c_str());
        std::string hiText = item.substr(dash + 1);
        // A missing upper end becomes 1 << 30, which stands for no limit.
        int hi = hiText.empty() ? 1 << 30 : std::atoi(hiText.c_str());
        if (number >= lo && number <= hi) return true;
    }
    return false;
}

// CR LF is reduced to LF first, so that the CR is not encoded as part of a line; unchosen lines
// lose it too. A last line without a line end stays without one, and empty text gives empty
// output.
std::string ScrambleLines(const std::string& text, const std::string& spec, const char* keyText) {
    std::string plain = platform::DropCrBeforeLf(text);
    std::string out;
    std::size_t start = 0;
    int number = 0;
    while (start < plain.size()) {
        std::size_t end = plain.find('\n', start);
        bool hasEnd = end != std::string::npos;
        std::string line = plain.substr(start, hasEnd ? end - start : std::string::npos);
        ++number;
        out += LineSelected(spec, number) ? ScrambleTextWithKey(line, keyText) : line;
        if (hasEnd) out.push_back('\n');
        start = hasEnd ? end + 1 : plain.size();
    }
    return out;
}

// Appends to entries, so those parsed before a bad line remain there on failure. The manifest
// field is left for the caller to fill.
bool ReadManifest(const std::string& path, std::vector<ManifestEntry>& entries, std::string* error) {
    std::string bytes;
    if (!ReadPlain(path, bytes)) return Fail(error, "cannot read " + path);
    platform::TextReader in(bytes);
    std::string line;
    int number = 0;
    while (in.getline(line, '\n', 1 << 20)) {
        ++number;
        std::stringstream ss(line);
        ManifestEntry e;
        e.lineNumber = number;
        // Blank and comment lines are skipped after being counted, which keeps reported numbers
        // equal to those in the file.
        if (!(ss >> e.verb) || e.verb[0] == '#') continue;
        // Names with blanks ("Map Description.dat") stand in double quotes.
        if (!(ss >> std::quoted(e.source) >> std::quoted(e.target)))
            return Fail(error, path + ":" + std::to_string(number) + ": expected VERB SOURCE TARGET");
        std::string opt;
        while (ss >> opt) e.options.push_back(opt);
        entries.push_back(e);
    }
    return true;
}

bool BuildGameFolder(const BuildOptions& options, std::string* error) {
    std::vector<ManifestEntry> entries;
    std::vector<std::string> manifests;
    if (platform::GameFileExists(options.sourceDir + "/MANIFEST")) manifests.push_back("MANIFEST");
    // The names come back without their folder, so sourceDir is put in front again when each is
    // read.
    for (const std::string& m : platform::ListGameFiles(options.sourceDir + "/*.manifest")) manifests.push_back(m);
    if (manifests.empty()) return Fail(error, "no MANIFEST or *.manifest in " + options.sourceDir);
    for (const std::string& m : manifests) {
        std::vector<ManifestEntry> more;
        if (!ReadManifest(options.sourceDir + "/" + m, more, error)) return false;
        for (ManifestEntry& e : more) e.manifest = m;
        entries.insert(entries.end(), more.begin(), more.end());
    }
    // Reached only once all manifests have parsed, so a malformed one does not create the output
    // folder.
    if (!MakeDirs(options.outDir)) return Fail(error, "cannot create " + options.outDir);
    const char* key = options.keyText.c_str();
    for (const ManifestEntry& e : entries) {
        // Filtering comes before the verb is looked up, so an entry left out may use a verb that
        // has no handler.
        if (options.filter && !options.filter(e.target)) continue;
        std::string where = e.manifest + ":" + std::to_string(e.lineNumber) + ": ";
        // The built-in verbs are tested first; a handler registered under either name would not be
        // called.
        if (e.verb == "copy" || e.verb == "scramble") {
            std::string bytes;
            if (!ReadPlain(options.sourceDir + "/" + e.source, bytes))
                return Fail(error, where + "cannot read " + e.source);
            if (e.verb == "scramble") bytes = ScrambleLines(bytes, OptionValue(e, "lines"), key);
            if (!WriteTarget(options.outDir, e.target, bytes, error)) return false;
            continue;
        }
        auto it = options.extraVerbs.find(e.verb);
        if (it == options.extraVerbs.end()) return Fail(error, where + "unknown verb \"" + e.verb + "\"");
        std::string why;
        if (!it->second(e, options.sourceDir, options.outDir, &why)) return Fail(error, where + why);
    }
    return true;
}

// Reads the chosen manifest for its target names, then runs the normal build with those names as
// the filter. Selection is by target, so an entry in another manifest with the same target is
// built as well. No extra verbs are registered, so a chosen entry must be a copy or a scramble.
bool BuildManifestTargets(const std::string& sourceDir, const std::string& manifest, const std::string& outDir,
                          const std::string& keyText, std::string* error) {
    std::vector<ManifestEntry> entries;
    if (!ReadManifest(sourceDir + "/" + manifest, entries, error)) return false;
    BuildOptions options;
    options.sourceDir = sourceDir;
    options.outDir = outDir;
    options.keyText = keyText;
    // Holds entries by reference, which is valid because the build finishes before this function
    // returns.
    options.filter = [&entries](const std::string& target) {
        for (const ManifestEntry& e : entries)
            if (e.target == target) return true;
        return false;
    };
    return BuildGameFolder(options, error);
}

}  // namespace demogen
