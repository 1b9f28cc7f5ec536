#pragma once
// A small game folder for one test: made the current folder, with the
// scrambler's key text set, a fixed seed clock and recorded messages.
#include <string>
#include <vector>

#include "frontend/common/generator_messages.h"
#include "frontend/common/random_numbers.h"
#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/testing/scoped_temp_dir.h"

namespace frontend::testing {

class TestFolder {
public:
    TestFolder() : dir_(true) {
        SetScrambleKeyText(kBuildKeyText);
        SetSeedClock([]() -> uint32_t { return 12345; });
        SetGeneratorMessageHandler([this](const GeneratorMessage& m) { messages.push_back(m); });
    }
    ~TestFolder() {
        SetGeneratorMessageHandler(nullptr);
        SetSeedClock(nullptr);
    }
    void Write(const std::string& name, const std::string& text) const { dir_.Write(name, text); }
    // Each line encoded with the key text, as the catalogue and weapon files are.
    void WriteScrambled(const std::string& name, const std::vector<std::string>& lines) const {
        std::string text;
        for (const std::string& line : lines) text += ScrambleText(line) + "\n";
        dir_.Write(name, text);
    }
    std::string Read(const std::string& name) const { return dir_.Read(name); }
    const std::string& path() const { return dir_.path(); }

    std::vector<GeneratorMessage> messages;

private:
    platform::testing::ScopedTempDir dir_;
};

// A catalogue line: designation, strength, cost, the four flag words, the
// date window and a name "Long, Short, Kind".
std::string CatalogueLine(const std::string& designation, int strength, int cost, unsigned classFlags,
                          unsigned capabilityFlags, unsigned third, unsigned fourth, const std::string& name,
                          int fromYear = 39, int fromMonth = 1, int toYear = 45, int toMonth = 12);

}  // namespace frontend::testing

namespace frontend::testing {

// "campaign.pdt" from the rows of sections 0 to 12 (missing ones empty),
// each section ended by a "-1" line.
std::string CampaignPdt(const std::vector<std::string>& sections);

}  // namespace frontend::testing
