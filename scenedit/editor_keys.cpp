/*
 * Two fixed tables, each built once on the first call and handed out by const reference, so
 * callers share one copy that lasts as long as the program. They draw on common numbers: 412, 507
 * and 508 appear in both.
 */
#include "scenedit/editor_keys.h"

using platform::ui::KeyTable;
using platform::ui::VirtualKey;

const KeyTable& ScenarioEditorKeys() {
    // Two keys may share a number: numpad 4 and Delete both give 507, numpad 6 and Page Down both
    // give 508.
    static const KeyTable table = {
        {VirtualKey::kNumpad0, 412},  {VirtualKey::kNumpad1, 501}, {VirtualKey::kNumpad2, 502},
        {VirtualKey::kNumpad3, 503},  {VirtualKey::kNumpad4, 507}, {VirtualKey::kNumpad6, 508},
        {VirtualKey::kNumpad7, 504},  {VirtualKey::kNumpad8, 505}, {VirtualKey::kNumpad9, 506},
        {VirtualKey::kDigit1, 915},   {VirtualKey::kDigit2, 916},  {VirtualKey::kDigit3, 917},
        {VirtualKey::kDigit4, 914},   {VirtualKey::kDigit5, 913},  {VirtualKey::kR, 918},
        {VirtualKey::kU, 1107},       {VirtualKey::kF1, 1201},     {VirtualKey::kDelete, 507},
        {VirtualKey::kPageDown, 508}, {VirtualKey::kHome, 509},    {VirtualKey::kEnd, 510},
        {VirtualKey::kDown, 1502},    {VirtualKey::kUp, 1501},     {VirtualKey::kLeft, 1503},
        {VirtualKey::kRight, 1504},
    };
    return table;
}

const std::vector<int>& ScenarioEditorToolBarSlots() {
    // The order is the position on the bar, not numeric: 405 and 406 follow 409.
    static const std::vector<int> toolBar = {
        1401, 1402, 0,   301, 302, 303, 305, 306, 307,  309,  310,  0,    312,  313,  314,
        0,    507,  508, 412, 401, 402, 403, 404, 407,  408,  409,  405,  406,  414,  0,
        1300, 1301, 901, 902, 908, 906, 909, 0,   1001, 1002, 1003, 1004, 1005, 1006, 1007,
    };
    return toolBar;
}
