// vnedit, the scenario editor.
#include "scenedit/scenario_editor_app.h"

int main(int argc, char** argv) { return RunScenarioEditor(argc, argv); }
