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

// While false, a roster leaves out headquarters platoons and childless
// selected nodes: set around their rosters by the linked battle's
// replacements and by the organization upgrades; read by BuildRoster.
extern bool g_rosterWithHq;

// Experience points that raise morale m to m + 1, m = 2 to 8: written from
// "campaign.pdt" whenever experience is applied; read by the same step.
extern int32_t g_moraleThresholds[7];

// Campaign points of command levels 1 to 6: written from "campaign.pdt" by
// CommandLevelForPoints, read by it.
extern int32_t g_levelPointThresholds[6];

// The marker of the prepared battle on the briefing map: written by the
// next-battle steps, read (and kept at 5 or more) by the briefing screen.
struct BriefingMarker {
    int32_t x = 0, y = 0;
};
extern BriefingMarker g_briefingMarker;

}  // namespace frontend
