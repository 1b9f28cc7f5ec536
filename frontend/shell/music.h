#pragma once
// The looping background music, the click sounds and the intro video.
#include <memory>
#include <string>

namespace frontend {

// A wave player on the wave device; deviceId is -1 while no file is open.
struct WavePlayer {
    std::string deviceType;
    int deviceId = -1;
};

enum class WaveCommand { kStop, kClose };

// (The background music, g_music, is in shell_state.h.)

// A "waveaudio" player, with a file opened when one is given.
std::unique_ptr<WavePlayer> CreateWavePlayer(const char* file = nullptr);
void InitWavePlayer(WavePlayer& player, const std::string& type, const char* file);
// Closes what was open; deviceId stays -1 when the file cannot be opened.
void OpenWaveFile(WavePlayer& player, const std::string& file);
// -1 when no file is open, else the device's result.
int SendWaveCommand(WavePlayer& player, WaveCommand command);
void CloseWaveDevice(WavePlayer& player);
// Plays the open file from its start; with notify, RestartMusic runs when it
// has ended. 1 on success, 0 when no file is open or the device fails.
int PlayWave(WavePlayer& player, bool notify);
void StopWave(WavePlayer& player);

// Ends the music for good (before the engine starts, and at shut-down).
void StopMusic();
// The end notice of the music: reopens and replays g_musicFile while the
// music player exists, so the music loops for as long as the front end runs.
void RestartMusic();

// A short sound from the current folder, without waiting ("FlipButton.wav").
void PlaySoundAsync(const std::string& file);

// "SMACKPLW /I4  "<media folder>6VNINTRO.SMK"".
std::string IntroVideoCommandLine();
// Runs the video player and waits for it, with the mouse cursor hidden; a
// player that cannot be started is passed over silently.
void PlayIntroVideo();

}  // namespace frontend
