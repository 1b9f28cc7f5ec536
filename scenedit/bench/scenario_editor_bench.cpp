// Opening scenarios into the editor's window and redrawing a full-screen map,
// each against the physical baseline of the same run: reading the scenario
// file's bytes, and one copy of a 1920 x 1080 frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "mapview/drawing_messages.h"
#include "platform/testing/scoped_temp_dir.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "scenedit/editor_map_view.h"
#include "scenedit/main_frame.h"
#include "tools/mkgamedir/art/art_verbs.h"
#include "tools/mkgamedir/game_folder_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Drops each drawing message, so a redraw that reports one puts nothing on the screen and the loop
// goes on.
class NoMessages : public mapview::DrawingMessagePresenter {
public:
    void ShowDrawingMessage(const mapview::DrawingMessage&) override {}
};

// Holds no values: writes are dropped, and a read of an entry other than "prompt" gives the
// caller's default back, so one run does not depend on what an earlier one stored.
class MemoryOptions : public OptionStore {
public:
    // No Open prompt at start.
    int GetInt(const char* entry, int defaultValue) override {
        return std::string(entry) == "prompt" ? 0 : defaultValue;
    }
    void WriteInt(const char*, int) override {}
};

// Binary mode keeps the byte count that of the file on disk. A file that cannot be opened gives an
// empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A 200 x 200 map of open ground and a scenario on it with the demo's units.
void WriteGeneratedScenario(const std::string& folder) {
    std::ostringstream map;
    map << "3\n200 200\n0 25 -1 -1 0 -1\n";
    // Rows 0, 7, 14 up to 196 are filled with 'f' and the rest with blanks; the next block gives
    // row r the digit r % 3, so row 4 is 200 times '1'. Both blocks must keep the 200 rows and
    // columns announced in the header line.
    for (int r = 0; r < 200; ++r) map << std::string(200, r % 7 == 0 ? 'f' : ' ') << "\n";
    for (int r = 0; r < 200; ++r) map << std::string(200, '0' + r % 3) << "\n";
    for (int layer = 0; layer < 19; ++layer) map << "0 layer\n";
    map << "0\n";
    // The unnamed stream closes at the end of the statement, so the map is complete on disk before
    // a scenario that names it is opened.
    std::ofstream(folder + "/big.map") << map.str();
    std::string scenario = ReadBytes(folder + "/Prokhorovka.scn");
    const std::string from = "Prokhorovka.map";
    // Needs Prokhorovka.scn in the folder with that map name in it: find would otherwise give
    // npos, and replace throws out_of_range for it. The demo files must therefore be built before
    // this runs.
    scenario.replace(scenario.find(from), from.size(), "big.map");
    std::ofstream(folder + "/Generated200.scn") << scenario;
}

struct Setup {
    Setup() : dir(true) {
        // QApplication keeps a reference to argc and uses argv for its whole life, so these are
        // static and outlive the constructor.
        static int argc = 1;
        static char name[] = "scenedit-bench";
        static char* argv[] = {name, nullptr};
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Qt picks its platform plugin while QApplication is built, so the variable is set first.
        // The 0 passed to setenv leaves a value already in the environment alone.
        if (!qApp) new QApplication(argc, argv);
        SetScrambleKeyText(kBuildKeyText);
        std::string error;
        const std::string demo = std::string(VARNOK_SOURCE_ROOT) + "/data/demo";
        demogen::BuildManifestTargets(demo, "gamedata.manifest", dir.path(), kBuildKeyText, &error);
        // The map's art, so that the redraw draws what the editor shows.
        demoart::BuildManifestArt(demo, "mapview.manifest", dir.path(), kBuildKeyText, &error);
        WriteGeneratedScenario(dir.path());
        // The presenters are in place before the frame is built, so messages and file prompts
        // raised while it starts already reach them. They are members of this object and must live
        // as long as they are installed.
        mapview::SetDrawingMessagePresenter(&messages);
        platform::ui::SetMessageBoxPresenter(&boxes);
        platform::ui::SetFileDialogPresenter(&dialogs);
        frame = std::make_unique<CMainFrame>("", &options);
        frame->resize(1920 + 40, 1080 + 120);
        frame->show();
        // Delivers the pending show and resize events now, so that they do not fall into the first
        // timed iteration.
        QApplication::processEvents();
    }
    // Compares sizes with a strict >, so of two equal files the first one listed wins, and an
    // empty file is not picked. The generated scenario is left out because it has its own
    // benchmark. Gives "" when nothing matches.
    std::string Largest() const {
        std::string best;
        std::uintmax_t size = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string ext = e.path().extension().string();
            if ((ext == ".scn" || ext == ".SCN") && e.path().filename() != "Generated200.scn" && e.file_size() > size)
                size = e.file_size(), best = e.path().filename().string();
        }
        return best;
    }
    platform::testing::ScopedTempDir dir;
    NoMessages messages;
    platform::ui::ScriptedMessageBoxes boxes;
    platform::ui::ScriptedFileDialogs dialogs;
    MemoryOptions options;
    // Declared last and so destroyed first, while options, whose address it was given, still
    // exists.
    std::unique_ptr<CMainFrame> frame;
};

// Built at the first call and not deleted, so no widget is torn down during static destruction,
// after Qt's own statics may be gone.
Setup& S() {
    static Setup* s = new Setup;
    return *s;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each iteration loads the document and then reads the same file's bytes, with separate sums for
// the two. The time the library reports covers both; the counter is what sets them apart. S() is
// called before the loop, which keeps the setup out of the timing.
void Open(benchmark::State& state, const std::string& name) {
    Setup& s = S();
    const std::string path = s.dir.path() + "/" + name;
    double work = 0, baseline = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.frame->LoadDocumentFile(name);
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(ReadBytes(path));
        auto t2 = Clock::now();
        work += Seconds(t1 - t0);
        baseline += Seconds(t2 - t1);
    }
    // A ratio of sums over the iterations: 0.30 s of loading against 0.02 s of reading gives 15. A
    // baseline of zero gives 0 instead of a division by zero.
    state.counters["ratio_to_file_read"] = baseline > 0 ? work / baseline : 0;
    state.SetLabel(name);
}

void BM_OpenLargestDemoScenario(benchmark::State& state) { Open(state, S().Largest()); }
void BM_OpenGenerated200x200(benchmark::State& state) { Open(state, "Generated200.scn"); }

void BM_FullRedraw1920x1080(benchmark::State& state) {
    Setup& s = S();
    s.frame->LoadDocumentFile("Generated200.scn");
    EditorMapView& view = s.frame->MapView();
    // The widget and its drawing surfaces are sized separately, both to the frame that the copy
    // below uses; change one size and the ratio no longer compares equal areas.
    view.setGeometry(0, 0, 1920, 1080);
    view.ResizeSurfaces(1920, 1080);
    // Four bytes per pixel, 8,294,400 in all. Both buffers are filled here, so first-touch page
    // faults stay out of the timed copy.
    std::vector<uint8_t> from(1920 * 1080 * 4, 7), to(from.size());
    double work = 0, baseline = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        view.Redraw();
        auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        work += Seconds(t1 - t0);
        baseline += Seconds(t2 - t1);
    }
    state.counters["ratio_to_frame_copy"] = baseline > 0 ? work / baseline : 0;
}

}  // namespace

BENCHMARK(BM_OpenLargestDemoScenario)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGenerated200x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedraw1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
