#pragma once
// The program-wide state of the front end's base: what a generated battle is
// made from (its conditions, size and map settings) and the counters of the
// order-of-battle builder. Each line says who writes the value and who reads
// it. The text lines of the screens are in text_lines.h; the generator's own
// state is in frontend/generator/generator_state.h, the campaign's in
// frontend/campaign/campaign_state.h, the shell's in frontend/shell/shell_state.h.
#include <cstdint>

#include "frontend/common/campaign_tables.h"
#include "frontend/common/map_settings.h"

namespace frontend {

// Written by ReadWeatherTables (battle generator screen, campaigns); read by
// PickWeather and PickGroundConditions.
extern WeatherTables g_weatherTable;
extern GroundTables g_groundTable;

// Written by PickGroundConditions and the battle generator screen (visibility);
// read by the battle parameters and the scenario header writer.
extern BattleConditions g_battleConditions;

// Written by ReadMapSize (battle parameters) and the random map settings
// screen; read by the random map, deployment and the map and scenario writers.
extern MapDimensions g_mapDimensions;

// Written by ReadMapDescription, the random map settings screen and
// DecideRiverCrossing; read by the random map passes and the map writer.
extern RandomMapSettings g_randomMapSettings;

// Written by TakeNextUnitId (every parsed unit, every boat) and by loading a
// campaign; read by the scenario header and the campaign save file. Only grows.
extern int32_t g_nextUnitId;

// One d100 per size digit 1 to 5 (50 each at start), shared by the weighted
// alternatives of a generation: written by ChooseForces, read by the
// order-of-battle builder.
extern int32_t g_alternativeRolls[5];

// The last number drawn by a '$' or '@' name marker, repeated by '#': written
// and read by the order-of-battle builder.
extern int32_t g_lastUnitNumber;

// Written by the campaign's organization picker while it lists candidates;
// read by the order-of-battle builder, which then draws no numbers for names.
extern bool g_orgPickerActive;

}  // namespace frontend
