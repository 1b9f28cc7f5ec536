/*
 * Holds the level that the new-campaign screen offers, 1 at program start, and turns levels into
 * fixed names.
 */
#include "frontend/campaign/command_levels.h"

#include "frontend/campaign/campaign_state.h"

namespace frontend {

int32_t g_newCampaignLevel = 1;

const char* CommandLevelName(int level) {
    static const char* const kNames[] = {"Battalion", "Regiment", "Brigade", "Division", "Corps"};
    return level >= 1 && level <= 5 ? kNames[level - 1] : "";
}

}  // namespace frontend
