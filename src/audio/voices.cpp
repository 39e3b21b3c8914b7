/*
 * Loads one pack of spoken announcements and plays them in turn on the game clock. load fills a
 * map from name to sample id, which sample reads; say places an id in a small queue with its start
 * time, and update, called each frame, plays the front entry once that time has passed. The queue
 * and the time at which speech is free again are shared by say, update and clearQueue. playNow
 * goes round all of this and straight to the speech volume.
 */
#include "audio/voices.h"

#include <SDL3/SDL.h>

#include <map>
#include <string>

#include "game/game.h"
#include "audio/mixer.h"
#include "audio/sample_files.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "game/profile_slot.h"
#include "resources/settings.h"
#include "audio/hooks.h"

namespace Voices {

// The files load looks for, without extension. The spelling is also the key for sample, so
// capitals matter there (\"Bronze\", \"Silver\") though the files themselves match in any case.
// \"bonus\" stands twice and is loaded once.
const char* const kNames[kNameCount] = {"bonus",
                                        "doubleshot",
                                        "getready",
                                        "getready2",
                                        "getready3",
                                        "hurryup1",
                                        "hurryup2",
                                        "singleshot",
                                        "sucker",
                                        "sucker2",
                                        "sucker3",
                                        "supertripleshot",
                                        "tripleshot",
                                        "quadshot",
                                        "ensign",
                                        "lieutenant",
                                        "commander",
                                        "captain",
                                        "admiral",
                                        "alright",
                                        "congratulations",
                                        "armour",
                                        "bonus",
                                        "player1",
                                        "player2",
                                        "player",
                                        "players",
                                        "warning",
                                        "warpmalfunction",
                                        "extrabullet",
                                        "extralife",
                                        "extraspeed",
                                        "extratime",
                                        "memorystation",
                                        "meteorstorm",
                                        "oops",
                                        "scoop",
                                        "shield",
                                        "money",
                                        "welcome",
                                        "e",
                                        "x",
                                        "t",
                                        "r",
                                        "a",
                                        "secretfound",
                                        "gameover",
                                        "times2",
                                        "times5",
                                        "perfect",
                                        "goodbye",
                                        "freeze",
                                        "gemdrop",
                                        "autofire",
                                        "drunk",
                                        "mirror",
                                        "shop1",
                                        "shop2",
                                        "shop3",
                                        "shop4",
                                        "shop5",
                                        "one",
                                        "two",
                                        "three",
                                        "four",
                                        "five",
                                        "six",
                                        "seven",
                                        "eight",
                                        "nine",
                                        "ten",
                                        "knight",
                                        "lord",
                                        "overlord",
                                        "grandmaster",
                                        "champion",
                                        "god",
                                        "star",
                                        "stars",
                                        "korvanth",
                                        "Bronze",
                                        "Silver",
                                        "gold",
                                        "ohno",
                                        "bomb",
                                        "rankmarker",
                                        "gotcha",
                                        "speed",
                                        "pluto",
                                        "neptune",
                                        "uranus",
                                        "saturn",
                                        "jupiter",
                                        "mars",
                                        "tellus",
                                        "venus",
                                        "mercury",
                                        "sol",
                                        "ultimaterank",
                                        "rank",
                                        "available",
                                        "planet",
                                        "new",
                                        "youarethe"};

namespace {

// A waiting announcement; its start time is fixed when it is queued and not worked out again as
// the queue moves up.
struct Entry {
    int32_t sample;
    int32_t lengthMs;
    uint32_t startAt;  // on the Game::now clock
};

// Missing names are stored as -1 too, which lets load skip a repeated name even when its file was
// not found.
std::map<std::string, int> gSamples;  // exact name -> sample id, -1 when missing
Entry gQueue[kQueueSize];
// The waiting entries lie in gQueue[0] to gQueue[gQueued - 1], in the order they were added.
int32_t gQueued = 0;
uint32_t gFreeAt = 0;  // when the last queued speech and its gap end

// Game::now is read as unsigned to match the start times, which are kept and compared as uint32_t.
uint32_t now() { return static_cast<uint32_t>(Game::now); }
bool voicesOn() { return *Settings::intAt(Settings::voiceMessages) != 0; }

// A fan edition may ship the pack; else it lies in the install folder.
std::string packFolder(int n) {
    // Finds the pack by its marker file kv.id and keeps the path up to and including the last
    // slash, since loadFirst wants a folder that ends in one. A marker at
    // mod/data/samples/voices/3/kv.id gives mod/data/samples/voices/3/.
    const std::string number = std::to_string(n);
    const std::string mod = AudioHooks::modFile("samples/voices/" + number + "/kv.id");
    if (!mod.empty()) {
        const size_t slash = mod.find_last_of("/\\");
        if (slash != std::string::npos) return mod.substr(0, slash + 1);
    }
    return Game::installDir + "/data/samples/voices/" + number + "/";
}

// ProfileSlot::current is used as a slot number only after packOfProfile has ruled out -1.
int chosenPack() {
    if (packOfProfile()) return AudioHooks::profileVoicePack(ProfileSlot::current);
    return *Settings::intAt(Settings::voicePack);
}

// No edition folder is passed, because packFolder has already settled whether the folder is the
// edition's or the install's. One voice is enough, as announcements follow one another.
int loadFrom(const std::string& folder, const SampleFiles::Listing& listing,
             const std::string& name) {
    return SampleFiles::loadFirst(name, listing, folder, nullptr, 1);
}

// "welcome" and "goodbye" may also come from the effects folder.
int loadFallback(const SampleFiles::Listing& samples, const std::string& name) {
    return SampleFiles::loadFirst(name, samples, Game::installDir + "/data/samples/", "samples/",
                                  1);
}

}  // namespace

// The pack number is read at each call, so load has to run again after the profile, the game mode
// or the setting changes the chosen pack; until then the old samples stay in use.
void load() {
    // Samples are released before the map is emptied, since the map holds the only record of their
    // ids here.
    for (const auto& [name, id] : gSamples)
        if (id >= 0) Audio::releaseSample(id);
    gSamples.clear();
    const int n = chosenPack();
    const std::string folder = packFolder(n);
    // Both folders are listed once here and not per name, which would read them again for each of
    // about a hundred names.
    const SampleFiles::Listing pack = SampleFiles::list(folder);
    const SampleFiles::Listing samples = SampleFiles::list(Game::installDir + "/data/samples");
    for (const char* name : kNames) {
        // Without this a repeated name would load a second sample and overwrite the id of the
        // first, which could then no longer be released.
        if (gSamples.count(name)) continue;
        int id = -1;
        // HD speech is looked for with pack 1 alone; the other packs would otherwise be mixed with
        // lines from a different voice.
        if (n == 1) {
            const std::string hd = AudioHooks::hdSoundFile("voices", name);
            if (!hd.empty()) id = Audio::loadSample(hd, 1);
        }
        // Reached with -1 for other packs, for a name without an HD file and for an HD file that
        // did not decode.
        if (id < 0) id = loadFrom(folder, pack, name);
        const std::string key = name;
        if (id < 0 && (key == "welcome" || key == "goodbye")) id = loadFallback(samples, key);
        if (id < 0) SDL_Log("Voice sample: '%s' : NOT FOUND!", name);
        gSamples[key] = id;
    }
}

// False without a profile, in other game modes and during the demo; chosenPack then takes the pack
// from the settings.
bool packOfProfile() {
    const bool ownGame = Game::mode == Game::Mode::Single || Game::mode == Game::Mode::TimeTrial;
    return ProfileSlot::current != -1 && ownGame && !Game::showDemo;
}

// The listing's keys are lower case, so the marker is found however it is spelled on disk. The
// folder is read afresh at each call.
bool packExists(int n) { return SampleFiles::list(packFolder(n)).count("kv.id") != 0; }

// An unknown name and a name whose file was missing both give -1, which say and PlayVoice ignore.
int sample(const char* name) {
    if (!name) return -1;
    const auto it = gSamples.find(name);
    return it == gSamples.end() ? -1 : it->second;
}

// Silently drops the announcement when the sample is missing, voice messages are off or ten
// entries already wait.
void say(int sample, int gapMs, int queued) {
    if (sample < 0 || !voicesOn() || gQueued >= kQueueSize) return;
    // Polite speech (queued 0) passes only with an empty queue and the clock strictly past
    // gFreeAt. If anything waits, the branch below turns it away, so it is never appended.
    if (gQueued == 0 && queued == 0) {
        if (!(gFreeAt < now())) return;  // the last speech and its gap are not over
    } else if (queued <= 0) {
        return;
    }
    Entry& e = gQueue[gQueued];
    e.sample = sample;
    e.lengthMs = Audio::sampleLengthMs(sample);
    // With an empty queue at time 1000, a speech of 800 ms and a gap of 200 starts at 1000 and
    // sets gFreeAt to 2000. One appended while it still waits starts at 2000.
    e.startAt = gQueued == 0 ? now() : gFreeAt;
    gFreeAt = e.startAt + static_cast<uint32_t>(e.lengthMs) + static_cast<uint32_t>(gapMs);
    ++gQueued;
}

// The test is strict, so an entry queued for the present moment plays once the clock has moved on,
// not in the same tick.
void update() {
    if (gQueued <= 0 || !(now() > gQueue[0].startAt)) return;
    // With voice messages switched off after queueing, a due entry is still removed, only unheard,
    // so the queue keeps draining.
    if (voicesOn()) PlayVoice(gQueue[0].sample);
    for (int i = 1; i < gQueued; ++i) gQueue[i - 1] = gQueue[i];
    --gQueued;
}

void playNow(int sample) { PlayVoice(sample); }

// gFreeAt is kept, so polite speech still waits until the time already booked has passed.
void clearQueue() { gQueued = 0; }

int queueLength() { return gQueued; }
// Position 0 is the next to play; a position outside the waiting entries gives 0.
uint32_t queueStartAt(int index) {
    return index >= 0 && index < gQueued ? gQueue[index].startAt : 0;
}
uint32_t freeAt() { return gFreeAt; }

}  // namespace Voices
