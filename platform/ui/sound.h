#pragma once
// Music and sounds: a small wave device in the manner of the programs' old
// wave player (open a file, play it with a notice at its end, stop, close),
// and short sounds that play without waiting. On a machine without an audio
// device every file fails to open and the programs stay silent.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::ui {

class WaveDevice {
public:
    virtual ~WaveDevice() = default;
    // Opens a wave file of the game folder (Windows-1252 name, resolved
    // case-insensitively); returns a device id of 0 or more, or -1.
    virtual int Open(const std::string& fileName) = 0;
    // Plays an open file from its start; 0 on success. onEnd, when given, is
    // called from the event loop after the file has played to its end (never
    // after a stop, a close or an error).
    virtual int Play(int id, std::function<void()> onEnd) = 0;
    virtual int Stop(int id) = 0;
    virtual int Close(int id) = 0;
    // Plays a short sound and returns at once.
    virtual void PlaySound(const std::string& fileName) = 0;
};

// The process-wide device (not owned); null restores the Qt Multimedia one.
void SetWaveDevice(WaveDevice* device);
WaveDevice& CurrentWaveDevice();

// For tests: opens every file whose name is not in `missing`, keeps a log of
// the calls, and ends a play when told.
class RecordingWaveDevice : public WaveDevice {
public:
    int Open(const std::string& fileName) override;
    int Play(int id, std::function<void()> onEnd) override;
    int Stop(int id) override;
    int Close(int id) override;
    void PlaySound(const std::string& fileName) override;

    // Runs the end notice of a play that is still pending; false when none is.
    bool FinishPlaying(int id);
    bool IsOpen(int id) const { return files.count(id) != 0; }

    std::vector<std::string> log;               // "open NAME", "play ID", "stop ID", "close ID", "sound NAME"
    std::vector<std::string> missing;           // names that fail to open
    std::map<int, std::string> files;           // open ids
    std::map<int, std::function<void()>> pending;
    int nextId = 1;
};

class ScopedWaveDevice {
public:
    explicit ScopedWaveDevice(WaveDevice& device);
    ~ScopedWaveDevice();
    ScopedWaveDevice(const ScopedWaveDevice&) = delete;
    ScopedWaveDevice& operator=(const ScopedWaveDevice&) = delete;

private:
    WaveDevice* previous_;
};

}  // namespace platform::ui
