#pragma once
// What every program of the suite does around its QApplication.
namespace platform::ui {

// Before the QApplication is made: the X11 platform (through XWayland in a
// Wayland session), which the programs' full-screen and floating windows
// need, unless the user has chosen a platform.
void ChooseWindowSystem();

// After: the maker and program names of the settings, and the launcher of
// other programs.
void SetUpProgram(const char* programName);

}  // namespace platform::ui
