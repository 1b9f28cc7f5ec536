#pragma once
// The short warning sounds of the editors: the default beep of a refused
// edit and the information beep. Tests replace the player to count them.
#include <vector>

namespace platform::ui {

enum class BeepKind { kDefault, kInformation };

void Beep(BeepKind kind = BeepKind::kDefault);

class BeepPlayer {
public:
    virtual ~BeepPlayer() = default;
    virtual void Play(BeepKind kind) = 0;
};

// Installs the process-wide player (not owned); null restores the system beep.
void SetBeepPlayer(BeepPlayer* player);

class RecordingBeeps : public BeepPlayer {
public:
    void Play(BeepKind kind) override { played.push_back(kind); }
    std::vector<BeepKind> played;
};

class ScopedBeepPlayer {
public:
    explicit ScopedBeepPlayer(BeepPlayer& player);
    ~ScopedBeepPlayer();
    ScopedBeepPlayer(const ScopedBeepPlayer&) = delete;
    ScopedBeepPlayer& operator=(const ScopedBeepPlayer&) = delete;

private:
    BeepPlayer* previous_;
};

}  // namespace platform::ui
