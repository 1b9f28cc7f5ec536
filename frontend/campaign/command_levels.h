#pragma once
// The command levels a commander can hold, 1 Battalion to 5 Corps.
#include <cstdint>

namespace frontend {

// The level the new-campaign screen offers is g_newCampaignLevel
// (campaign_state.h).

// 1 "Battalion", 2 "Regiment", 3 "Brigade", 4 "Division", 5 "Corps", any other "".
const char* CommandLevelName(int level);

}  // namespace frontend
