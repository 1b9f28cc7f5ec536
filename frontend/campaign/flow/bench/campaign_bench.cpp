// A corps command's campaign steps on the demo game folder: the next battle
// (upgrades, generation, the saves and the battle's three files) and the
// aftermath of its return (the save read, the results, experience, the save
// written). Each reports its time as a ratio to the physical baseline of the
// same run: writing the same bytes (next battle) or reading them (aftermath).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "frontend/campaign/campaign_catalog.h"
#include "frontend/campaign/campaign_state.h"
#include "frontend/campaign/flow/campaign_flow.h"
#include "frontend/campaign/linked_campaign.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/random_numbers.h"
#include "frontend/generator/generator_state.h"
#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/core/game_files.h"
#include "platform/testing/scoped_temp_dir.h"
#include "tools/engine-standin/battle_results.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace {

using namespace frontend;
using Clock = std::chrono::steady_clock;

// The names follow the commander name "Corps" that the setup's dialog hook returns; the aftermath
// benchmark uses the same name for its files and its return path.
const char* const kBattleFiles[] = {"Corps.ccd", "Corps.cpn", "Corps.org", "Corps.map"};

// Builds the demo folder, replaces the dialogs by fixed answers and starts a level 5 campaign in
// g_campaign. On false, error holds the reason. Both benchmarks change program-wide state here and
// undo the campaign and the hooks at their end.
bool SetUpCorpsCampaign(platform::testing::ScopedTempDir& folder, std::string& error) {
    // The key is set to the same text that the folder builder gets below, so both sides agree on
    // it.
    SetScrambleKeyText(kBuildKeyText);
    const std::string sources = std::string(VARNOK_SOURCE_ROOT) + "/data/demo";
    for (const char* manifest : {"gamedata.manifest", "generator.manifest"})
        if (!demogen::BuildManifestTargets(sources, manifest, folder.path(), kBuildKeyText, &error)) return false;
    SetGeneratorMessageHandler([](const GeneratorMessage& m) { std::fprintf(stderr, "%s\n", m.text.c_str()); });
    ResetGeneratorState();
    // A counter in place of a real clock: the first seed is 2, the next 3, and so on. It is
    // static, so the second benchmark goes on counting.
    static uint32_t clock = 1;
    SetSeedClock([]() { return ++clock; });
    InstallLinkedCampaignReaders();
    CampaignDialogs& d = CampaignDialogHooks();
    // Without this hook StartNewCampaign gets no commander and returns false.
    d.commander = [](int) -> std::optional<CommanderChoice> {
        CommanderChoice c;
        c.name = "Corps";
        return c;
    };
    // Takes the first top-level organization; an empty list gives no choice, and the campaign does
    // not start.
    d.organization = [](const OrgPickerFilter& f) -> std::optional<OrganizationChoice> {
        OrganizationPicker picker(f);
        if (!picker.FillTopLevel() || picker.Choose(0) != OrganizationPicker::Ok::kChosen) return std::nullopt;
        return OrganizationChoice{picker.unitName, picker.designation, picker.topDesignation};
    };
    CampaignCatalogEntry entry;
    entry.nation = 1;
    entry.enemy = 0;
    entry.startDate = 410801;
    entry.endDate = 451201;
    AddCatalogTheatre(entry, 0, 0);
    // The record owns its tree and history, so they are released before the reset.
    ReleaseCampaignContents(g_campaign);
    ResetCampaignRecord(g_campaign);
    if (!StartNewCampaign(entry, 0, 1, 0, 5)) {
        error = "the corps campaign could not be started";
        return false;
    }
    return true;
}

// The campaign is not restarted between iterations: each battle starts from the state that the one
// before left.
void BM_CorpsNextBattle(benchmark::State& state) {
    platform::testing::ScopedTempDir folder(true);
    std::string error;
    if (!SetUpCorpsCampaign(folder, error)) return state.SkipWithError(error.c_str());
    Clock::duration work{}, baseline{};
    std::size_t bytes = 0;
    for (auto _ : state) {
        g_campaign.selectedForceCost = 0;  // as after a battle: select and upgrade again
        Clock::time_point t0 = Clock::now();
        if (!PrepareNextCampaignBattle()) return state.SkipWithError("the next battle was not written");
        Clock::time_point t1 = Clock::now();
        // The baseline: the same bytes written as files.
        std::string text;
        for (const char* f : kBattleFiles) {
            // The read stands outside the baseline's clock, so only the write counts. The
            // benchmark's own reported time covers the whole loop body, copies included; the ratio
            // uses just the two sums kept here.
            platform::ReadGameFile(f, text);
            Clock::time_point w0 = Clock::now();
            platform::WriteGameFileSafely(std::string("copy-") + f, text);
            baseline += Clock::now() - w0;
            bytes += text.size();
        }
        work += t1 - t0;
    }
    // An average over the iterations, as the files can differ in size from battle to battle.
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    state.counters["ratio_to_writing"] =
        std::chrono::duration<double>(work).count() / std::chrono::duration<double>(baseline).count();
    ReleaseCampaignContents(g_campaign);
    CampaignDialogHooks() = CampaignDialogs{};
}

// One battle is prepared, its results are written into the battle text once, and every iteration
// then replays the same return from the two texts kept in memory.
void BM_CorpsAftermath(benchmark::State& state) {
    platform::testing::ScopedTempDir folder(true);
    std::string error;
    if (!SetUpCorpsCampaign(folder, error) || !PrepareNextCampaignBattle())
        return state.SkipWithError(error.empty() ? "the battle was not written" : error.c_str());
    std::string save, battle;
    platform::ReadGameFile("Corps.ccd", save);
    platform::ReadGameFile("Corps.cpn", battle);
    standin::BattleScript script;
    battle = standin::WriteBattleResults(battle, script, 1, g_campaign.hqUnitId);
    Clock::duration work{}, baseline{};
    for (auto _ : state) {
        // The return writes a new save and deletes the battle file, so both are put back before
        // each run, with the timer paused.
        state.PauseTiming();
        platform::WriteGameFileSafely("Corps.ccd", save);
        platform::WriteGameFileSafely("Corps.cpn", battle);
        state.ResumeTiming();
        Clock::time_point t0 = Clock::now();
        CampaignReturn r = HandleCampaignBattleReturn("Corps", 30, 20);
        Clock::time_point t1 = Clock::now();
        benchmark::DoNotOptimize(r);
        // The baseline: reading the save and the battle file.
        state.PauseTiming();
        // The battle file is put back once more for the baseline to read; the save read there is
        // the one the return has just left.
        platform::WriteGameFileSafely("Corps.cpn", battle);
        state.ResumeTiming();
        Clock::time_point r0 = Clock::now();
        std::string a, b;
        platform::ReadGameFile("Corps.ccd", a);
        platform::ReadGameFile("Corps.cpn", b);
        benchmark::DoNotOptimize(a.data());
        baseline += Clock::now() - r0;
        work += t1 - t0;
    }
    // Sizes of the input texts, the same for every iteration, so no average is needed.
    state.counters["bytes"] = static_cast<double>(save.size() + battle.size());
    state.counters["ratio_to_reading"] =
        std::chrono::duration<double>(work).count() / std::chrono::duration<double>(baseline).count();
    ReleaseCampaignContents(g_campaign);
    CampaignDialogHooks() = CampaignDialogs{};
}

// Fixed counts: five battles in a row on one campaign, and twenty returns of one battle.
BENCHMARK(BM_CorpsNextBattle)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CorpsAftermath)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
