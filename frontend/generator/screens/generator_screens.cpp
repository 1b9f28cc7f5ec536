/*
 * Fills two slots of the front end's screen table with their functions for set-up, release,
 * drawing, texts, mouse and timer, and sends the generation messages to ShowGeneratorMessageBox.
 */
#include "frontend/generator/screens/generator_screens.h"

#include "frontend/common/generator_messages.h"
#include "frontend/generator/screens/battle_generator_screen.h"
#include "frontend/generator/screens/random_map_screen.h"
#include "frontend/shell/front_end.h"

namespace frontend {

void RegisterGeneratorScreens() {
    // NoTimerAction takes the timer place, as the battle generator does nothing on a tick.
    RegisterScreen(SCREEN_BATTLE_GENERATOR,
                   {InitBattleGeneratorScreen, FreeBattleGeneratorScreen, DrawBattleGeneratorScreen,
                    DrawBattleGeneratorTexts, HandleBattleGeneratorMouseDown, HandleBattleGeneratorMouseUp,
                    NoTimerAction});
    // A real timer function here is what lets held buttons repeat.
    RegisterScreen(SCREEN_RANDOM_MAP, {InitRandomMapScreen, FreeRandomMapScreen, DrawRandomMapScreen,
                                       DrawRandomMapTexts, HandleRandomMapMouseDown, HandleRandomMapMouseUp,
                                       HandleRandomMapTimer});
    SetGeneratorMessageHandler(ShowGeneratorMessageBox);
}

}  // namespace frontend
