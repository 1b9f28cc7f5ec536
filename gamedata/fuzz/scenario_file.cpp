// The scenario file. The catalogue is read once per process, and so are the
// map, organization and parameter files: an input that names the files
// already loaded keeps them (the demo folder never changes, so reading them
// again would give the same state). A scenario naming a file that does not
// exist fails as its load would; other names are loaded as the editor does.
#include <cstdint>
#include <string>

#include "platform/core/game_files.h"

#include "gamedata/scenario.h"
#include "gamedata/testing/demo_game_data.h"

namespace {

class LoadOnceScenario : public CScenario {
public:
    std::string Load() override {
        if (loaded_ && map_ == GetMapFileName().view() && org_ == GetOrgFileName().view()) return "";
        for (const CHeapString* name : {&GetMapFileName(), &GetOrgFileName()})
            if (name->Length() != 0 && !platform::GameFileExists(name->view())) return "no such file";
        std::string error = CScenario::Load();
        loaded_ = error.empty();
        map_ = GetMapFileName().view();
        org_ = GetOrgFileName().view();
        return error;
    }

private:
    bool loaded_ = false;
    std::string map_, org_;
};

LoadOnceScenario* g_scenario = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedata_fuzz::EnterDemoGameFolder();
    static LoadOnceScenario scenario;
    g_scenario = &scenario;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TextReader in(platform::testing::FuzzBytes(data, size));
    if (g_scenario->ReadScenario(in, false)) {
        g_scenario->GetTitle();
        g_scenario->GetFormationCentre(nullptr);
    }
    return 0;
}
