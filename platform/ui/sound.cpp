/*
 * Plays music through QMediaPlayer objects kept under integer ids, and short sounds through cached
 * QSoundEffect objects. The id from Open serves Play, Stop and Close; when a file ends, the
 * player's signal leads to Ended, which posts the caller's notice to the event loop.
 * CurrentWaveDevice returns the device in g_device or, without one, a Qt device made on first use.
 * RecordingWaveDevice plays nothing: it logs the calls and runs a notice when FinishPlaying is
 * called.
 */
#include "platform/ui/sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "platform/core/game_files.h"

namespace platform::ui {

namespace {

bool HasAudioOutput() {
    // Asked once and kept for the life of the process, so a later change of audio devices has no
    // effect.
    static const bool has = !QMediaDevices::audioOutputs().isEmpty();
    return has;
}

QUrl FileUrl(const std::string& fileName) {
    return QUrl::fromLocalFile(QString::fromStdString(ResolveGamePath(fileName)));
}

class QtWaveDevice : public WaveDevice {
public:
    int Open(const std::string& fileName) override {
        if (!GameFileExists(fileName) || !HasAudioOutput()) return -1;
        Entry& e = entries_[nextId_];
        e.output = new QAudioOutput();
        e.player = new QMediaPlayer();
        e.player->setAudioOutput(e.output);
        e.player->setSource(FileUrl(fileName));
        // Ids start at 1 and are not used again after a close, so a late signal with an old id
        // cannot reach a newer file's entry.
        int id = nextId_++;
        // With the player as context object the connection ends when the player is deleted. The
        // lambda carries the id instead of a reference to the entry, because Close may have erased
        // the entry by then.
        QObject::connect(e.player, &QMediaPlayer::mediaStatusChanged, e.player,
                         [this, id](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia) Ended(id);
                         });
        QObject::connect(e.player, &QMediaPlayer::errorOccurred, e.player, [this, id] { Failed(id); });
        return id;
    }

    // Returns 1 for an unknown id and for a file whose player has reported an error. The new
    // notice replaces the former one, even with an empty one.
    int Play(int id, std::function<void()> onEnd) override {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.failed) return 1;
        it->second.onEnd = std::move(onEnd);
        it->second.player->setPosition(0);
        it->second.player->play();
        return 0;
    }

    int Stop(int id) override {
        auto it = entries_.find(id);
        if (it == entries_.end()) return 1;
        // Cleared before the stop, so that an end reported from here on finds no notice to run.
        it->second.onEnd = nullptr;
        it->second.player->stop();
        return 0;
    }

    int Close(int id) override {
        auto it = entries_.find(id);
        if (it == entries_.end()) return 1;
        it->second.player->stop();
        // The player may be the sender of the signal that runs this close.
        it->second.player->deleteLater();
        it->second.output->deleteLater();
        entries_.erase(it);
        return 0;
    }

    void PlaySound(const std::string& fileName) override {
        if (!GameFileExists(fileName) || !HasAudioOutput()) return;
        // A new name gets a null pointer here and its effect just below. The map then keeps the
        // effect alive, which it needs because play() returns before the sound is over.
        std::unique_ptr<QSoundEffect>& effect = effects_[fileName];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(FileUrl(fileName));
        }
        effect->play();
    }

private:
    struct Entry {
        QMediaPlayer* player = nullptr;
        QAudioOutput* output = nullptr;
        // Empty when no notice is due: none was given, or it was already passed on, stopped or
        // dropped after an error.
        std::function<void()> onEnd;
        bool failed = false;
    };

    void Ended(int id) {
        auto it = entries_.find(id);
        if (it == entries_.end() || !it->second.onEnd) return;
        std::function<void()> notice = std::move(it->second.onEnd);
        // A moved-from std::function has an unspecified value, hence the explicit reset; it limits
        // each Play to one notice.
        it->second.onEnd = nullptr;
        // As a message of its own, after the player's signal has returned.
        QTimer::singleShot(0, [notice] { notice(); });
    }

    // The entry stays until Close, but Play refuses its id from now on.
    void Failed(int id) {
        auto it = entries_.find(id);
        if (it == entries_.end()) return;
        it->second.failed = true;  // no notice: a broken file must not restart itself forever
        it->second.onEnd = nullptr;
    }

    std::map<int, Entry> entries_;
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
    int nextId_ = 1;
};

WaveDevice* g_device = nullptr;

}  // namespace

void SetWaveDevice(WaveDevice* device) { g_device = device; }

WaveDevice& CurrentWaveDevice() {
    if (g_device) return *g_device;
    static QtWaveDevice qt;
    return qt;
}

int RecordingWaveDevice::Open(const std::string& fileName) {
    // Logged before the check, so failed opens show up too. A missing name uses up no id: the
    // first file that opens gets 1.
    log.push_back("open " + fileName);
    if (std::find(missing.begin(), missing.end(), fileName) != missing.end()) return -1;
    files[nextId] = fileName;
    return nextId++;
}

int RecordingWaveDevice::Play(int id, std::function<void()> onEnd) {
    log.push_back("play " + std::to_string(id));
    if (!files.count(id)) return 1;
    if (onEnd) pending[id] = std::move(onEnd);
    return 0;
}

int RecordingWaveDevice::Stop(int id) {
    log.push_back("stop " + std::to_string(id));
    pending.erase(id);
    return files.count(id) ? 0 : 1;
}

int RecordingWaveDevice::Close(int id) {
    log.push_back("close " + std::to_string(id));
    pending.erase(id);
    return files.erase(id) ? 0 : 1;
}

void RecordingWaveDevice::PlaySound(const std::string& fileName) { log.push_back("sound " + fileName); }

bool RecordingWaveDevice::FinishPlaying(int id) {
    auto it = pending.find(id);
    if (it == pending.end()) return false;
    std::function<void()> notice = std::move(it->second);
    // Removed before it runs, since the notice may play the same id again and store a new notice,
    // which a later erase would destroy.
    pending.erase(it);
    notice();
    return true;
}

// Guards can be nested: each puts back the device it found, so they must end in reverse order. The
// device is not owned and has to outlive its guard.
ScopedWaveDevice::ScopedWaveDevice(WaveDevice& device) : previous_(g_device) { g_device = &device; }

ScopedWaveDevice::~ScopedWaveDevice() { g_device = previous_; }

}  // namespace platform::ui
