/*
 * Plays the background music and short sounds through the current wave device and runs the intro
 * video. The music loops through a callback: PlayWave hands the device an end notice, RestartMusic
 * reopens g_musicFile and calls PlayWave again. Destroying g_music in StopMusic breaks that loop.
 */
#include "frontend/shell/music.h"

#include <QApplication>
#include <QCursor>

#include "frontend/shell/front_end.h"
#include "platform/core/program_start.h"
#include "platform/ui/sound.h"

namespace frontend {

std::unique_ptr<WavePlayer> g_music;

std::unique_ptr<WavePlayer> CreateWavePlayer(const char* file) {
    auto player = std::make_unique<WavePlayer>();
    InitWavePlayer(*player, "waveaudio", file);
    return player;
}

void InitWavePlayer(WavePlayer& player, const std::string& type, const char* file) {
    player.deviceType = type;
    // Must be set before OpenWaveFile, which first closes whatever id the player holds.
    player.deviceId = -1;
    if (file) OpenWaveFile(player, file);
}

void OpenWaveFile(WavePlayer& player, const std::string& file) {
    CloseWaveDevice(player);
    player.deviceId = platform::ui::CurrentWaveDevice().Open(file);
}

int SendWaveCommand(WavePlayer& player, WaveCommand command) {
    if (player.deviceId == -1) return -1;
    platform::ui::WaveDevice& device = platform::ui::CurrentWaveDevice();
    return command == WaveCommand::kStop ? device.Stop(player.deviceId) : device.Close(player.deviceId);
}

void CloseWaveDevice(WavePlayer& player) {
    SendWaveCommand(player, WaveCommand::kClose);
    player.deviceId = -1;
}

int PlayWave(WavePlayer& player, bool notify) {
    if (player.deviceId == -1) return 0;
    std::function<void()> onEnd;
    // The notice acts on g_music, not on this player, so notify is meant for the background music
    // alone.
    if (notify) onEnd = [] { RestartMusic(); };
    return platform::ui::CurrentWaveDevice().Play(player.deviceId, std::move(onEnd)) == 0 ? 1 : 0;
}

void StopWave(WavePlayer& player) { SendWaveCommand(player, WaveCommand::kStop); }

void StopMusic() {
    // Allows a second call: StartEngineProgram stops the music, and the shut-down does so again.
    if (!g_music) return;
    if (g_music->deviceId != -1) StopWave(*g_music);
    CloseWaveDevice(*g_music);
    g_music.reset();
}

void RestartMusic() {
    // An end notice may arrive after the music was stopped; the loop also ends here when the file
    // could not be opened.
    if (!g_music || g_music->deviceId == -1) return;
    StopWave(*g_music);
    OpenWaveFile(*g_music, g_musicFile);
    PlayWave(*g_music, true);
}

void PlaySoundAsync(const std::string& file) { platform::ui::CurrentWaveDevice().PlaySound(file); }

std::string IntroVideoCommandLine() {
    return std::string("SMACKPLW /I4 ") + " " + platform::FileNameArgument(GetCdPath() + "6VNINTRO.SMK", true);
}

void PlayIntroVideo() {
    // Override cursors form a stack, so this call needs its matching restore.
    QApplication::setOverrideCursor(Qt::BlankCursor);
    platform::RunProgramAndWait(IntroVideoCommandLine());
    QApplication::restoreOverrideCursor();
}

}  // namespace frontend
