// The organization editor's two heavy moments, each beside the physical
// baseline of the same bytes in the same run:
// - start-up: the catalogue, the templates and the name lists of 23 nations
//   (a large data set written for the benchmark), against reading every one
//   of those files;
// - an automatic build of the largest template (an army) with the items of
//   the created tree, against writing its organization file and reading it
//   back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "orgedit/available_units.h"
#include "orgedit/name_lists.h"
#include "orgedit/org_builder.h"
#include "orgedit/org_document.h"
#include "orgedit/org_editor_frame.h"
#include "platform/core/game_files.h"
#include "platform/testing/bench_baseline.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/test_application.h"

namespace {

constexpr int kNations = kSisterEditionNationCount;
// Per nation: 40 plain types, 10 headquarters and 10 leaders.
constexpr int kPlatoonTypes = 60;
// Templates per nation and level 1-7, and the slots of each.
constexpr int kTemplates[8] = {0, 20, 10, 6, 4, 3, 2, 1};
// These come on top of the commander and staff slots that each template gets, so a company has 10
// slot lines.
constexpr int kSlots[8] = {0, 8, 5, 4, 3, 3, 3, 3};

std::string Designation(char letter, int nation, int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d%03d", letter, nation, number);
    return text;
}

// A folder of 23 nations: catalogues, templates of every level whose slots
// choose among the level below, leader and unit names.
class LargeDataSet {
public:
    // Each nation adds 16 files: a catalogue, a leader list, and seven each of templates and unit
    // names, which makes 368 in all. The key is set first because the catalogue lines are
    // scrambled as they are built.
    LargeDataSet() : dir_(true) {
        SetScrambleKeyText(kBuildKeyText);
        for (int n = 0; n < kNations; ++n) {
            std::string catalogue;
            for (int t = 0; t < kPlatoonTypes; ++t) {
                // Kinds: 0-2 plain, 3 headquarters, 4 leaders.
                const int kind = t < 40 ? t / 20 : t < 50 ? 3 : 4;
                // The templates count on these ranges. In nation 0 the plain types get 1-20 and
                // 101-120, the headquarters 301-310 and the leaders 411-420, because t % 20 starts
                // at 10 when t is 50.
                const int ref = n * 1000 + kind * 100 + t % 20 + 1;
                char line[256];
                std::snprintf(line, sizeof line,
                              "P%05d %d 4 4 40 30 100 4 0 0 1 0 0 0 0 0 1 1 Icon 6 3 3716 0 0 0 39 1 45 12 0 0 0 "
                              "Type %d of nation %d, Type, Kind",
                              ref, 3 + t % 9, t, n);
                catalogue += ScrambleText(line) + "\n";
            }
            Write(platform::StrPrintf("platoon%02d.obx", n), catalogue);
            for (int level = 1; level <= kTopTemplateLevel; ++level) Write(platform::StrPrintf(TemplateNationFilePattern(level), n), Templates(n, level));
            std::string leaders, units;
            for (int i = 0; i < 50; ++i) leaders += "Leader " + std::to_string(i) + " of " + std::to_string(n) + "\n";
            Write("leader" + std::to_string(n) + ".oob", leaders);
            for (int i = 0; i < 30; ++i) units += "Name " + std::to_string(i) + "\n";
            for (int level = 1; level <= kTopTemplateLevel; ++level) Write(platform::StrPrintf(UnitNameFilePattern(level), n), units);
        }
    }

    const std::vector<std::string>& Names() const { return names_; }
    std::size_t Bytes() const { return bytes_; }

private:
    static std::string Templates(int n, int level) {
        const char letters[] = "PCBRGDKA";
        // A line with only a comment, which the template reader passes over.
        std::string text = "[generated templates]\n";
        for (int t = 0; t < kTemplates[level]; ++t) {
            // Nation 22, level 7, first template: 2200000 + 7000 + 1 = 2207001, the army that the
            // build benchmark looks up. A change here must be repeated there.
            const int ref = n * 100000 + level * 1000 + t + 1;
            text += "39 01 45 12 " + std::string(1, letters[level]) + std::to_string(ref) + " 6 $ Formation " +
                    std::to_string(t) + "\n";
            text += "39 1 45 12 P" + std::to_string(n * 1000 + 411 + t % 10) + " Cdr.\n";
            text += "39 1 45 12 P" + std::to_string(n * 1000 + 301 + t % 10) + " # Staff\n";
            for (int s = 0; s < kSlots[level]; ++s) {
                if (level == 1) {
                    // The modulo keeps both picks inside the plain types of the catalogue. For
                    // nation 0, t = 19 and s = 7 give P7 and P105.
                    const int a = n * 1000 + 1 + (t + s) % 20, b = n * 1000 + 101 + (t * 3 + s) % 20;
                    text += "39 1 45 12 (60) P" + std::to_string(a) + " (40) P" + std::to_string(b) +
                            " $(1-9). Platoon\n";
                } else {
                    // Wraps around the templates of the level below, so the reference exists
                    // however many slots there are. The army has three slots but only two corps to
                    // name, so its third slot names the first corps again.
                    const int below = n * 100000 + (level - 1) * 1000 + 1 + (t + s) % kTemplates[level - 1];
                    text += "39 1 45 12 " + std::string(1, letters[level - 1]) + std::to_string(below) + " & #\n";
                }
            }
            // The blank line ends the record; without it the next header would be read as a slot.
            text += "\n";
        }
        return text;
    }

    // Keeps the name and size of each file, so that the baseline reads the same bytes as the
    // loaders are credited with.
    void Write(const std::string& name, const std::string& bytes) {
        dir_.Write(name, bytes);
        names_.push_back(name);
        bytes_ += bytes.size();
    }

    platform::testing::ScopedTempDir dir_;
    std::vector<std::string> names_;
    std::size_t bytes_ = 0;
};

using platform::testing::ReadAll;
using platform::testing::SecondsPerRun;

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void StartUpLoadingOf23Nations(benchmark::State& state) {
    LargeDataSet data;
    double loadSeconds = 0;
    int entries = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Built anew in each pass, so that no pass finds entries from the one before. Its
        // destruction falls after the hand-taken time but still inside the time the framework
        // reports.
        CAvailableUnitTable table(kNations);
        const std::string error = table.LoadAll();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        COrgNameLists names(kNations);
        names.LoadAll();
        loadSeconds += Since(start);
        entries = table.Count();
        benchmark::DoNotOptimize(entries);
    }
    std::size_t read = 0;
    // The sum is captured and later passed to DoNotOptimize, so the compiler cannot drop the
    // reading.
    const double readSeconds = SecondsPerRun([&] { read += ReadAll(data.Names()); }, 10);
    benchmark::DoNotOptimize(read);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.Bytes()));
    state.counters["entries"] = entries;
    state.counters["files"] = static_cast<double>(data.Names().size());
    state.counters["reading_ms"] = readSeconds * 1000;
    // Mean load time over mean reading time: 3 s in 10 passes against 0.1 s of reading gives 3.
    state.counters["x_reading"] = loadSeconds / static_cast<double>(state.iterations()) / readSeconds;
}
BENCHMARK(StartUpLoadingOf23Nations)->Unit(benchmark::kMillisecond);

// Answers every box (none is expected) so that nothing waits for a user.
platform::ui::ScriptedMessageBoxes g_boxes;

void AutoBuildOfTheLargestTemplate(benchmark::State& state) {
    platform::ui::testing::TestApplication();
    platform::ui::ScopedMessageBoxPresenter boxes(g_boxes);
    // Must exist before the frame and the name lists, which take their data from these files.
    LargeDataSet data;
    COrgEditorFrame frame(SisterOrgEdition(), "");
    COrgNameLists names(kNations);
    names.LoadAll();
    // Nation 22 exists only in the sister edition, hence the edition passed to the frame. The
    // catalogue owns the entry, so the frame must outlive its use.
    const CAvailableUnit* army = frame.Catalogue().Find(7, 2200000 + 7000 + 1);
    // A box shown by now means that the set-up failed, and the first box's text becomes the
    // benchmark's error.
    if (!army || !g_boxes.shown.empty()) {
        state.SkipWithError(g_boxes.shown.empty() ? "no army template" : g_boxes.shown.front().text.c_str());
        return;
    }
    double buildSeconds = 0;
    std::string bytes;
    int nodes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A fresh program's builder: its used numbers start empty.
        COrgBuilder builder(names);
        // Fixed seeds, set again for each new builder, keep the passes comparable.
        builder.SeedChoiceRolls(1);
        builder.SeedNumbers(2);
        builder.SeedUnitNames(3);
        builder.SeedProgramRandom(4);
        std::unique_ptr<COrgNode> built = builder.BuildAuto(army, "", nullptr, nullptr);
        COrgNode* node = built.release();
        frame.AddCreatedItem(node, army->GetDefaultMorale());
        buildSeconds += Since(start);
        // Writing, counting and removing are not part of the build, so the framework's clock
        // stops; the hand-taken time has already been added.
        state.PauseTiming();
        bytes = WriteOrgDocument(frame.Document());
        CLinkedList<COrgNode*> all;
        frame.Document().CollectAll(all);
        nodes = static_cast<int>(all.Count());
        // The item is found through its node, so it goes first. Removing both keeps the document
        // from growing by an army per pass, which would inflate the node and byte counts.
        delete frame.ItemOf(node);
        frame.Document().RemoveNode(node);
        state.ResumeTiming();
    }
    std::string back;
    // The baseline uses the document of the last pass, written and read back as a whole.
    const double ioSeconds = SecondsPerRun(
        [&] {
            platform::WriteGameFileSafely("built.org", bytes);
            platform::ReadGameFile("built.org", back);
        },
        20);
    benchmark::DoNotOptimize(back);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.counters["nodes"] = nodes;
    state.counters["org_bytes"] = static_cast<double>(bytes.size());
    state.counters["write_read_ms"] = ioSeconds * 1000;
    // Build time per pass over the time of one write and read; above 1 the build is the slower of
    // the two.
    state.counters["x_write_read"] = buildSeconds / static_cast<double>(state.iterations()) / ioSeconds;
}
BENCHMARK(AutoBuildOfTheLargestTemplate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
