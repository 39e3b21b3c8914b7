#pragma once
// Shared by the music and jukebox tests: a recording stand-in for the mixer
// and a sandbox data folder, so music choice runs without a sound device.
#include <string>
#include <vector>

#include "game/game.h"
#include "audio/music.h"
#include "game/game_state.h"
#include "game/profile_slot.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace MusicSandbox {

// Every call the music code makes, as text: "file <path>", "stream <path>",
// "module <path>", "stop", "seek <n>", "volume <gain x 1000>".
inline std::vector<std::string> calls;
inline std::vector<std::string> failing;  // paths whose start fails
inline int64_t lengthMs = 0;
inline int64_t position = -1;

inline bool starts(const char* what, const std::string& path) {
    calls.push_back(std::string(what) + " " + path);
    for (const std::string& f : failing)
        if (f == path) return false;
    return true;
}

inline const Music::Mixer kRecorder = {
    [](const std::string& p) { return starts("file", p); },
    [](const std::string& p) { return starts("stream", p); },
    [](const std::string& p) { return starts("module", p); },
    [] { calls.push_back("stop"); },
    [] { return lengthMs; },
    [] { return position; },
    [](int64_t p) { calls.push_back("seek " + std::to_string(p)); },
    [](float g) { calls.push_back("volume " + std::to_string(int(g * 1000 + 0.5f))); },
};

using Starts = std::vector<std::string>;

// Only the calls that start music, in order.
inline std::vector<std::string> startsOnly() {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind("file ", 0) == 0 || c.rfind("stream ", 0) == 0 || c.rfind("module ", 0) == 0)
            out.push_back(c);
    return out;
}

struct Sandbox {
    TestSupport::TempDir data, home, install;
    TestSupport::EnvGuard dataEnv{"KORVANTH_DATA", data.path().c_str()};
    TestSupport::EnvGuard homeEnv{"HOME", home.path().c_str()};
    TestSupport::EnvGuard docsEnv{"XDG_DOCUMENTS_DIR", (home.path() + "/Documents").c_str()};

    Sandbox() {
        Settings::forgetBaseDataDir();
        Settings::setDefaults();
        Settings::setInt(Settings::musicVolume, 255);
        Settings::byteAt(Settings::musicMode)[0] = 0;
        Settings::byteAt(Settings::songRandom)[0] = 0;
        Music::setMixer(&kRecorder);
        Music::resetState();
        calls.clear();
        failing.clear();
        lengthMs = 0;
        position = -1;
        Game::installDir = install.path();
        Game::now = 1000;
        Game::phase = Game::Phase::Title;
        Game::mode = Game::Mode::Single;
        Music::musicKind = 0;
        Music::songPosition = 0;
        Music::hiscoreSong = false;
        Music::currentSong.clear();
        ProfileSlot::current = -1;
        Game::showDemo = false;
    }
    ~Sandbox() {
        Music::setMixer(nullptr);
        Music::resetState();
        Settings::forgetBaseDataDir();
    }

    std::string dataDir() const { return Settings::dataDir(); }
    void writeData(const std::string& name, const std::string& text) const {
        TestSupport::writeText(Settings::dataDir() + name, text);
    }
};

inline void play(int kind, const char* situation) {
    Music::musicKind = kind;
    PlayMusicTrack(situation);
}

}  // namespace MusicSandbox
