#pragma once
// The battle generator's screens in the front end's screen table.

namespace frontend {

// Screens 3 (battle generator) and 6 (random map settings); the messages of
// the generation logic become message boxes of the front end's window.
void RegisterGeneratorScreens();

}  // namespace frontend
