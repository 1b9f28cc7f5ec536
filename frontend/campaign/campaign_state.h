#pragma once
// The program-wide state of the campaign module. Each line says who writes
// the value and who reads it.
#include <cstdint>

#include "frontend/campaign/campaign_record.h"

namespace frontend {

// The current campaign, empty while none is loaded: written by the campaign
// screens (new, load, a battle's return); read by the battle generator in
// every generation (formation, A/I level, date offset) and by the campaign
// screens. It owns its unit tree and history.
extern CampaignRecord g_campaign;

// The record a campaign screen lists or previews without loading it: written
// and read by the campaign screens.
extern CampaignRecord g_campaignSummary;

// The command level the new-campaign screen offers: written by that screen
// and by the random map settings screen, which shows and steps the same value.
extern int32_t g_newCampaignLevel;

}  // namespace frontend
