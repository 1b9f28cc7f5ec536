// The linked campaigns' files: the ".lcg" catalogue, the ".ccl" save, the
// organization file a scenario names and the scenario copied with the
// campaign's units, all read from the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "frontend/campaign/linked_campaign.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = platform::testing::FuzzBytes(data, size);
    frontend::LinkedCampaign campaign;
    frontend::ReadLinkedCampaign(campaign, bytes);
    if (campaign.title.size() > 255 || campaign.description.size() > 10242) std::abort();
    for (const frontend::LinkedBattle& b : campaign.battles) {
        if (b.scenarioFile.size() > 259 || b.title.size() > 255) std::abort();
        frontend::NextLinkedBattleId(b, b.battleId);
    }

    frontend::LinkedCampaignSave save;
    if (frontend::ReadLinkedCampaignSave(save, bytes)) {
        // What is written reads back; once written again (a carriage return
        // at a line's end is never part of it) it stays as it is.
        frontend::LinkedCampaignSave again, third;
        if (!frontend::ReadLinkedCampaignSave(again, frontend::FormatLinkedCampaignSave(save))) std::abort();
        const std::string text = frontend::FormatLinkedCampaignSave(again);
        if (!frontend::ReadLinkedCampaignSave(third, text) || frontend::FormatLinkedCampaignSave(third) != text)
            std::abort();
    }

    std::unique_ptr<frontend::UnitNode, frontend::UnitTreeDeleter> force(
        frontend::ReadScenarioOrgSubtree(bytes, 1));
    frontend::ScenarioOrgFileName(bytes);
    frontend::CopyScenarioText(bytes, save.unitTree ? save.unitTree : force.get());
    frontend::ReadScenarioBriefing(bytes);
    return 0;
}
