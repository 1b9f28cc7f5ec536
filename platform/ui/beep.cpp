#include "platform/ui/beep.h"

#include <QApplication>

namespace platform::ui {

namespace {

BeepPlayer* g_player = nullptr;

}  // namespace

void Beep(BeepKind kind) {
    if (g_player) {
        g_player->Play(kind);
        return;
    }
    // The desktop has one bell for both kinds.
    QApplication::beep();
}

void SetBeepPlayer(BeepPlayer* player) { g_player = player; }

ScopedBeepPlayer::ScopedBeepPlayer(BeepPlayer& player) : previous_(g_player) { g_player = &player; }

ScopedBeepPlayer::~ScopedBeepPlayer() { g_player = previous_; }

}  // namespace platform::ui
