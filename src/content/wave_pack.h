#pragma once
// Wave packs: packs of level files laid over the edition's pack, so that the
// campaign plays other waves. Local packs lie in the install's
// data/wavepacks; online sets are listed by the game's web site and kept,
// once downloaded, in the shared wavepacks folder of the user's data. The
// web requests block the game thread; nothing here stops the program.
#include <string>
#include <vector>

class Pac;

namespace WavePack {

struct Pack {
    std::string id;    // a local pack's file name less ".pac", or the list's id
    std::string name;  // "name" of its wavepack.txt, or the list's name
    std::string author;
    std::string url;    // online sets only: where it is downloaded from
    std::string stamp;  // online sets only: the version of the set
};

// Decides and lays over the wave pack of the edition `kind` (the base
// edition offers none); showScreen false skips the choice screen.
void choose(Pac& pac, const std::string& installDir, int kind, bool showScreen);
// Drops the pack in force (the base pack is reopened).
void leave(Pac& pac, const std::string& installDir);
// Writes, or with no pack in force deletes, the note beside a saved game.
void noteSave(const std::string& savePath);
// Lays over the pack a saved game was played with and reloads the levels,
// the attack patterns and the hall of fame when that is another pack.
void useForSave(Pac& pac, const std::string& installDir, const std::string& savePath);
const std::string& active();  // the id of the pack in force, empty for none
std::string hiscoreFile();    // the hall-of-fame file of the pack in force

// ---- the steps behind them (tests and the fuzz target call them too) ----

// Lays the pack `id` over: the local file, else the online set of that id,
// downloaded when its kept copy is missing or out of date. True when laid;
// a pack that brings no level file is not laid over.
bool layOver(Pac& pac, const std::string& installDir, const std::string& id);
// The online sets of this run: the site is asked once, the last list kept
// on disk serves when it cannot be reached.
std::vector<Pack> onlineSets();
// The wave sets of an online list text, in their order.
std::vector<Pack> parseList(const std::string& text);
// The packs of a folder of local packs, in the folder's order.
std::vector<Pack> localPacks(const std::string& folder);
// The value of "key=" at the start of a line of a wavepack.txt.
std::string field(const std::string& text, const std::string& key);
// The shared folder of downloaded sets and online.txt (created on use).
std::string onlineDir();

// An id of the site's list: 1 to 40 of a-z, 0-9 and "-".
bool validOnlineId(const std::string& id);
// A local pack's id, and so any id that comes back from the player's own
// files or the environment: anything but a path separator or control
// byte, "." or "..".
bool validLocalId(const std::string& id);
// A download address: https, or plain http to this machine while
// KORVANTH_ALLOW_LOOPBACK_HTTP is 1.
bool addressAllowed(const std::string& url);

inline constexpr unsigned kMaxDownload = 8388608;  // bytes of one set

// ---- test seams ----

// The choice screen: returns the chosen row (0 the edition's own waves,
// r the pack at r - 1). Tests put a stand-in here; null is the real screen.
using ChooseRow = int (*)(const Pac& pac, const std::vector<Pack>& packs, int initialRow);
extern ChooseRow chooseRow;

void setActive(const std::string& id);  // the pack in force, as if laid over
void reset();                           // program-start state, seam included

}  // namespace WavePack
