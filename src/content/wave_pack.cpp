#include "content/wave_pack.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "content/edition.h"
#include "content/wave_pack_choice.h"
#include "game/debug_switches.h"
#include "platform/site_address.h"
#include "platform/http.h"
#include "platform/http_session.h"
#include "platform/log_text.h"
#include "play/attack_patterns.h"
#include "play/level_buffer.h"
#include "records/hiscore.h"
#include "platform/ascii.h"
#include "resources/atomic_file.h"
#include "resources/file_bytes.h"
#include "resources/pac.h"
#include "resources/settings.h"

namespace WavePack {

ChooseRow chooseRow = nullptr;

namespace {

constexpr const char* kOwnWaves = "original";
constexpr size_t kMaxId = 40;
// What the small files of this component may hold: an id and its line
// ends, a version stamp of the list.
constexpr size_t kMaxSmallFile = 1024;
// online.txt keeps a list body whole, and the HTTP client stops reading a
// body at 64 KiB plus at most one piece of 1023 bytes.
constexpr size_t kMaxListFile = 65536 + 1023;

std::string gActive;
bool gFetched = false;
std::vector<Pack> gSets;

bool exists(const std::string& path) { return SDL_GetPathInfo(path.c_str(), nullptr); }

// An id or name as a log line may show it.
std::string printable(const std::string& text) { return LogText::printable(text, kMaxId); }

// An id that comes back from the player's own files (wavepack.cfg, a saved
// game's note): any local pack's, since those are the ids written there.
// "" when there is none or it is refused (with one log line).
std::string ownFileId(const std::string& text, const char* where) {
    if (text.empty() || validLocalId(text)) return text;
    SDL_Log("wave pack id \"%s\" of %s refused", printable(text).c_str(), where);
    return "";
}

std::string dropLineEnds(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

std::string readSmall(const std::string& path) {
    std::string text;
    FileBytes::readText(path, text, kMaxSmallFile);
    return text;
}

bool writeText(const std::string& path, const std::string& text) {
    return AtomicFile::write(path, text.data(), text.size());
}

// A wave pack brings level files of its own. Anything else (a page a site
// sent in its place, a pack without levels) would leave the edition's waves
// playing under the pack's name and hall of fame.
bool opensAsWavePack(const std::string& path) {
    Pac pack;
    return pack.open(path) && LevelBuffer::holdsLevelFile(pack);
}

// Why a download address is refused, "" when it is not.
std::string refusal(const std::string& url) {
    HttpSession::Url u;
    if (!HttpSession::crackUrl(url, u)) return "no http or https address";
    if (u.secure) return "";
    const char* allow = std::getenv("KORVANTH_ALLOW_LOOPBACK_HTTP");
    if (!allow || std::strcmp(allow, "1") != 0)
        return "plain http is off (KORVANTH_ALLOW_LOOPBACK_HTTP=1 allows it to this machine)";
    if (!HttpSession::isLoopback(u.host)) return "plain http goes to this machine only";
    return "";
}

std::string siteBase() { return SiteAddress::base(); }

std::string addressOf(const Pack& set) {
    return set.url.compare(0, 4, "http") == 0 ? set.url : siteBase() + set.url;
}

// Fetches one online set into its kept copy, unless the copy is up to date.
void fetch(const Pack& set) {
    const std::string copy = onlineDir() + set.id + ".pac";
    const std::string stampFile = copy + ".stamp";
    const std::string kept = readSmall(stampFile);
    // A copy that no longer opens is fetched again, whatever its stamp says.
    const bool copyOpens = exists(copy) && opensAsWavePack(copy);
    if (kept == set.stamp && copyOpens) return;

    // The new bytes replace the kept copy only once they open as a wave pack.
    const std::string address = addressOf(set);
    const std::string fresh = copy + ".new";
    const std::string refused = refusal(address);
    if (!refused.empty())
        SDL_Log("wave set %s: %s not asked for, %s", set.id.c_str(),
                LogText::printable(address).c_str(), refused.c_str());
    bool ok = refused.empty() && Http::download(address, fresh, kMaxDownload) &&
              opensAsWavePack(fresh) && SDL_RenamePath(fresh.c_str(), copy.c_str());
    if (ok) {
        writeText(stampFile, set.stamp);
        return;
    }
    SDL_RemovePath(fresh.c_str());
    SDL_Log("wave set %s: could not be fetched%s", set.id.c_str(),
            !kept.empty() && copyOpens ? ", the copy kept is played" : "");
}

SDL_EnumerationResult SDLCALL listPacks(void* user, const char* dirname, const char* fname) {
    auto& packs = *static_cast<std::vector<Pack>*>(user);
    const std::string name = fname;
    if (name.size() <= 4 || !Ascii::equalsNoCase(name.substr(name.size() - 4), ".pac"))
        return SDL_ENUM_CONTINUE;
    const std::string id = name.substr(0, name.size() - 4);
    if (!validLocalId(id)) {
        SDL_Log("wave pack file %s left out: its name is no id", printable(name).c_str());
        return SDL_ENUM_CONTINUE;
    }
    Pac pack;
    std::string folder = dirname;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (!pack.open(folder + name)) return SDL_ENUM_CONTINUE;
    std::vector<uint8_t> bytes = pack.read("wavepack.txt");
    const std::string text(bytes.begin(), bytes.end());
    packs.push_back({id, field(text, "name"), field(text, "author"), "", ""});
    return SDL_ENUM_CONTINUE;
}

// The local pack file of an id. Its suffix counts in any letter case, as
// in the listing, also where the file system tells the cases apart.
std::string localFile(const std::string& installDir, const std::string& id) {
    const std::string folder = installDir + "/data/wavepacks/";
    std::string path = folder + id + ".pac";
    if (exists(path)) return path;
    struct Search {
        const std::string& id;
        std::string found;
    } search{id, ""};
    SDL_EnumerateDirectory(
        folder.c_str(),
        [](void* user, const char*, const char* fname) {
            auto& s = *static_cast<Search*>(user);
            const std::string name = fname;
            if (name.size() == s.id.size() + 4 && name.compare(0, s.id.size(), s.id) == 0 &&
                Ascii::equalsNoCase(name.substr(s.id.size()), ".pac")) {
                s.found = name;
                return SDL_ENUM_SUCCESS;
            }
            return SDL_ENUM_CONTINUE;
        },
        &search);
    return search.found.empty() ? path : folder + search.found;
}

// The list the screen offers: local packs by name, then the online sets
// whose id no entry before them has.
std::vector<Pack> offered(const std::string& installDir) {
    std::vector<Pack> list = localPacks(installDir + "/data/wavepacks");
    std::stable_sort(list.begin(), list.end(),
                     [](const Pack& a, const Pack& b) { return a.name < b.name; });
    for (const Pack& set : onlineSets()) {
        const bool seen =
            std::any_of(list.begin(), list.end(), [&](const Pack& p) { return p.id == set.id; });
        if (!seen) list.push_back(set);
    }
    return list;
}

int initialRow(const std::vector<Pack>& list) {
    const std::string last =
        ownFileId(dropLineEnds(readSmall(Settings::dataDir() + "wavepack.cfg")), "wavepack.cfg");
    int row = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (!last.empty() && list[i].id == last) row = int(i) + 1;
    return row;
}

}  // namespace

void choose(Pac& pac, const std::string& installDir, int kind, bool showScreen) {
    gActive.clear();
    const char* env = std::getenv("KORVANTH_WAVEPACK");
    const std::string wanted = env ? env : "";
    // The base edition never offers wave packs; test mode may lay one over.
    if (kind == Edition::kPrael && (wanted.empty() || !DebugSwitches::testMode())) return;
    // An id asked for here shows no screen, even one that is laid over as
    // no pack: layOver keeps every id inside the folders of wave packs.
    if (!wanted.empty()) {
        if (wanted != kOwnWaves) layOver(pac, installDir, wanted);
        return;
    }
    if (!showScreen) return;

    const std::vector<Pack> list = offered(installDir);
    if (list.empty()) return;
    const int first = initialRow(list);
    int row = chooseRow ? chooseRow(pac, list, first) : WavePackChoice::run(pac, list, first);
    row = std::clamp(row, 0, int(list.size()));
    const std::string id = row == 0 ? kOwnWaves : list[size_t(row - 1)].id;
    SDL_CreateDirectory(Settings::dataDir().c_str());
    writeText(Settings::dataDir() + "wavepack.cfg", id + "\n");
    if (id != kOwnWaves) layOver(pac, installDir, id);
}

void leave(Pac& pac, const std::string& installDir) {
    if (gActive.empty()) return;
    pac.open(installDir + "/data/korvanth.pac");
    gActive.clear();
}

void noteSave(const std::string& savePath) {
    const std::string note = savePath + ".wave";
    if (!gActive.empty())
        writeText(note, gActive);
    else
        SDL_RemovePath(note.c_str());
}

void useForSave(Pac& pac, const std::string& installDir, const std::string& savePath) {
    const std::string note = savePath + ".wave";
    const std::string wanted = ownFileId(readSmall(note), "a saved game's note");
    SDL_RemovePath(note.c_str());
    if (wanted == gActive) return;

    pac.open(installDir + "/data/korvanth.pac");
    Edition::overlayMod(pac);
    gActive.clear();
    if (!wanted.empty()) layOver(pac, installDir, wanted);
    Enemies::LoadAttackPatterns(pac);
    LevelBuffer::RetireBuffer();
    LevelBuffer::CountLevelFiles(pac);
    LevelBuffer::FillLevelBuffer(pac);
    Hiscore::load();
    SDL_Log("saved game: played with %s",
            gActive.empty() ? "the edition's own waves" : gActive.c_str());
}

const std::string& active() { return gActive; }

std::string hiscoreFile() {
    return gActive.empty() ? "korvanth_132.his" : "wavepack_" + gActive + ".his";
}

bool layOver(Pac& pac, const std::string& installDir, const std::string& id) {
    const bool usable = validLocalId(id);
    std::string path = usable ? localFile(installDir, id) : "";
    if (usable && !exists(path)) {
        for (const Pack& set : onlineSets()) {
            if (set.id != id) continue;
            fetch(set);
            path = onlineDir() + id + ".pac";
        }
    }
    if (usable && opensAsWavePack(path) && pac.overlay(path)) {
        gActive = id;
        SDL_Log("wave pack %s laid over the levels", id.c_str());
        return true;
    }
    SDL_Log("wave pack %s: not found, the edition's own waves are played", printable(id).c_str());
    return false;
}

std::vector<Pack> onlineSets() {
    if (gFetched) return gSets;
    gFetched = true;
    const std::string cache = onlineDir() + "online.txt";
    Http::Response reply =
        Http::request("GET", siteBase() + "/api/wavesets.php?index=1&format=txt", "", "");
    std::string text;
    if (reply.status == 200) {
        text = reply.body;
        writeText(cache, text);
    } else {
        const bool kept = FileBytes::readText(cache, text, kMaxListFile);
        SDL_Log("wave sets: the site could not be reached, %s",
                kept ? "the list fetched last is used" : "none offered");
    }
    gSets = parseList(text);
    return gSets;
}

std::vector<Pack> parseList(const std::string& text) {
    std::vector<Pack> sets;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // A list written with CR LF must not give addresses that end in CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            size_t tab = line.find('\t', from);
            fields.push_back(
                line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (fields.size() < 6 || !validOnlineId(fields[0])) continue;
        sets.push_back({fields[0], fields[1], fields[2], fields[5], fields[3]});
    }
    return sets;
}

std::vector<Pack> localPacks(const std::string& folder) {
    std::vector<Pack> packs;
    SDL_EnumerateDirectory(folder.c_str(), listPacks, &packs);
    return packs;
}

std::string field(const std::string& text, const std::string& key) {
    // Only at the start of a line: "filename=" holds no name.
    const std::string wanted = key + "=";
    size_t at = 0;
    while (at <= text.size()) {
        if (text.compare(at, wanted.size(), wanted) == 0) {
            size_t from = at + wanted.size();
            size_t end = text.find('\n', from);
            std::string value =
                text.substr(from, end == std::string::npos ? std::string::npos : end - from);
            if (!value.empty() && value.back() == '\r') value.pop_back();
            return value;
        }
        size_t next = text.find('\n', at);
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return "";
}

std::string onlineDir() {
    std::string dir = Settings::baseDataDir() + "wavepacks/";
    SDL_CreateDirectory(dir.c_str());
    return dir;
}

bool validOnlineId(const std::string& id) {
    if (id.empty() || id.size() > kMaxId) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

bool validLocalId(const std::string& id) {
    if (id.empty() || id == "." || id == "..") return false;
    for (char c : id)
        if (c == '/' || c == '\\' || (unsigned char)c < 0x20 || c == 0x7f) return false;
    return true;
}

bool addressAllowed(const std::string& url) { return refusal(url).empty(); }

void setActive(const std::string& id) { gActive = id; }

void reset() {
    gActive.clear();
    gFetched = false;
    gSets.clear();
    chooseRow = nullptr;
}

}  // namespace WavePack
