/*
 * Decides which edition of the game is played and lays that edition's files over the base game.
 * requested turns the environment and command line into a kind, or -1 for no wish; choose then
 * looks for the data, shows the choice screen if needed, installs the edition and prepares its
 * settings folder. The result lives in a few file-level variables, which dataDir and modFile read
 * afterwards, so both answer for the base edition until choose has succeeded. backToPrael and
 * reset undo the choice.
 */
#include "content/edition.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "content/edition_choice.h"
#include "content/hd_edition.h"
#include "records/profiles.h"
#include "platform/ascii.h"
#include "platform/utf8_path.h"
#include "resources/atomic_file.h"
#include "resources/file_bytes.h"
#include "resources/pac.h"
#include "resources/settings.h"

namespace Edition {

// Both arrays are indexed by kind, so their order must follow the Kind values.
const char* const kNames[kKinds] = {"prael", "hd", "ostrelle", "quessa"};
const char* const kFolders[kKinds] = {"", "hd/", "ostrelle/", "quessa/"};
// Each row gives the places findMod searches: an environment variable, a folder beside the install
// folder and one inside it.
const Mod kMods[2] = {
    {Kind::Ostrel, "KORVANTH_OSTREL_DIR", "gamedata_ostrelle", "ostrelle"},
    {Kind::Quessa, "KORVANTH_QUESSA_DIR", "gamedata_quessa", "quessa"},
};

// choose calls the screen through this pointer, so another function can stand in for it.
ChoiceScreen choiceScreen = EditionChoice::ask;

namespace {

int gKind = Kind::Prael;
// Set by askSwitch and cleared by the first switchAsked that reads it.
bool gSwitch = false;
std::string gInstallDir;
std::string gModDir;
// Lower-cased path below the edition's data folder, mapped to the full path on disk.
FileMap gModFiles;

constexpr const char* kConfigFile = "edition.cfg";
// edition.cfg holds one short name; anything longer is not ours.
constexpr size_t kConfigLimit = 64;

// True for a folder as well as a file; SDL accepts a null info pointer when only existence
// matters.
bool exists(const std::string& path) { return SDL_GetPathInfo(path.c_str(), nullptr); }

// The names of KORVANTH_EDITION and edition.cfg; both spellings of the
// third edition count.
int kindOfName(const std::string& name) {
    struct Name {
        const char* text;
        int kind;
    };
    static const Name kByName[] = {
        {"prael", Kind::Prael},   {"hd", Kind::Hd},         {"ostrelle", Kind::Ostrel},
        {"quessa", Kind::Quessa}, {"ostrel", Kind::Ostrel},
    };
    for (const Name& n : kByName)
        if (Ascii::equalsNoCase(name, n.text)) return n.kind;
    return -1;
}

// Options must match exactly, letter case included, unlike the names read by kindOfName.
int kindOfOption(const char* arg) {
    struct Option {
        const char* text;
        int kind;
    };
    static const Option kOptions[] = {
        {"--prael", Kind::Prael},
        {"--hd", Kind::Hd},
        {"--ostrel", Kind::Ostrel},
        {"--quessa", Kind::Quessa},
    };
    for (const Option& o : kOptions)
        if (std::strcmp(arg, o.text) == 0) return o.kind;
    return -1;
}

// Null for the kinds that are not fan editions.
const Mod* modOf(int kind) {
    for (const Mod& m : kMods)
        if (m.kind == kind) return &m;
    return nullptr;
}

// At most kConfigLimit bytes; a longer file reads as no choice.
std::string readConfig() {
    std::string text;
    SDL_IOStream* io = SDL_IOFromFile((Settings::baseDataDir() + kConfigFile).c_str(), "rb");
    if (!io) return text;
    // One byte more than the limit, so that a file that is too long shows itself: 64 bytes are
    // accepted, while a read of 65 leaves the text empty.
    char buffer[kConfigLimit + 1];
    size_t n = SDL_ReadIO(io, buffer, sizeof buffer);
    SDL_CloseIO(io);
    if (n <= kConfigLimit) text.assign(buffer, n);
    return text;
}

// The line break written here is taken off again by kindOfConfig.
void writeConfig(int kind) {
    std::string text = std::string(kNames[kind]) + "\n";
    AtomicFile::write(Settings::baseDataDir() + kConfigFile, text.data(), text.size());
}

// A file of the base data folder copied into the edition's folder; through
// the atomic write, so a half copy never stands as the edition's file.
void copyFromBase(const std::string& folder, const char* name) {
    // A file the base folder lacks is simply not copied; the edition then starts without it.
    std::vector<uint8_t> bytes;
    if (!FileBytes::read(Settings::baseDataDir() + name, bytes)) return;
    AtomicFile::write(folder + name, bytes.data(), bytes.size());
}

// The first start of an edition gets the base edition's settings; a fan
// edition speaks with its own voice pack.
void prepareDataFolder(int kind) {
    const std::string folder = Settings::baseDataDir() + kFolders[kind];
    // This file marks a folder as prepared. Without the test each start would copy the base
    // settings over those the player changed in this edition.
    if (exists(folder + "KorVanth.inf")) return;
    SDL_CreateDirectory(folder.c_str());
    copyFromBase(folder, "KorVanth.inf");
    copyFromBase(folder, "port.cfg");
    if (kind == Kind::Ostrel || kind == Kind::Quessa) {
        // choose has set gKind by now, so dataDir already names the edition's folder. The copies
        // come first, so that loading can find them.
        Settings::load();
        Settings::setInt(Settings::voicePack, 3);
        Settings::save();
    }
}

// What step 3 of choose opens: only the editions that may be played now.
struct Available {
    // Indexed by kind. The base edition needs no search and counts as present from the start.
    bool has[kKinds] = {true, false, false, false};
    std::unique_ptr<Pac> hd;
    Pac own[kKinds];             // the fan editions' own packs
    std::string folder[kKinds];  // the fan editions' folders
};

// With -1 it looks for all editions, as the choice screen needs; with a given kind it opens that
// one only. The packs stay open in a, where the screen can use them and installMod can take one
// over.
void findAvailable(int kind, const std::string& installDir, Available& a) {
    if (kind == -1 || kind == Kind::Hd) {
        a.hd = HdEdition::openPac(installDir);
        a.has[Kind::Hd] = a.hd != nullptr;
    }
    for (const Mod& m : kMods) {
        if (kind != -1 && kind != m.kind) continue;
        a.folder[m.kind] = findMod(m, installDir);
        // findMod only proves that the pack file exists; the edition counts as available when the
        // pack opens as well.
        a.has[m.kind] = !a.folder[m.kind].empty() &&
                        a.own[m.kind].open(a.folder[m.kind] + "/data/korvanth.pac");
    }
}

void installMod(Pac& pac, int kind, Available& a) {
    gModDir = a.folder[kind];
    gModFiles.clear();
    listModFiles(gModDir + "/data", "", gModFiles);
    // If the pack cannot be laid over the base pack, the copy opened by findAvailable takes the
    // base pack's place altogether.
    if (!pac.overlay(gModDir + "/data/korvanth.pac")) pac = std::move(a.own[kind]);
    SDL_Log("%s edition: %s, %zu files over the original's", kNames[kind], gModDir.c_str(),
            gModFiles.size());
}

// The walk below one folder, with the budget shared by the whole walk.
struct Walk {
    FileMap& out;
    size_t files = 0;
    bool stopped = false;  // the file budget is spent
    bool tooDeep = false;  // the depth was logged
};

void walk(const std::string& folder, const std::string& prefix, int depth, Walk& w) {
    namespace fs = std::filesystem;
    // The error-code forms are used throughout, so an unreadable folder ends its own listing
    // instead of throwing.
    std::error_code ec;
    fs::directory_iterator it(Utf8Path::of(folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // A nested call may have spent the budget; this makes the outer folders stop too.
        if (w.stopped) return;
        const std::string name = Utf8Path::text(it->path().filename());
        const std::string full = folder + "/" + name;
        const std::string relative = prefix + name;
        std::error_code se;
        const fs::path fullPath = Utf8Path::of(full);
        // Looks at the entry itself and not at what a link points to, which is how links are told
        // from real folders. A link to a file goes on and is listed like a file.
        fs::file_status own = fs::symlink_status(fullPath, se);
        if (se) continue;
        // A link to a folder is not followed (a loop would never end) and is
        // no file either.
        if (fs::is_symlink(own)) {
            fs::file_status target = fs::status(fullPath, se);
            if (se || fs::is_directory(target)) continue;
        } else if (fs::is_directory(own)) {
            // The starting folder has depth 0, so folders down to depth kMaxDepth are still read.
            // Deeper ones are skipped while their neighbours go on, and only the first is logged.
            if (depth + 1 <= kMaxDepth)
                walk(full, relative + "/", depth + 1, w);
            else if (!w.tooDeep) {
                w.tooDeep = true;
                SDL_Log("edition files: folders more than %d deep are skipped, from %s", kMaxDepth,
                        full.c_str());
            }
            continue;
        }
        // Tested before counting, so exactly kMaxFiles files fit and the next one ends the walk.
        if (w.files >= kMaxFiles) {
            w.stopped = true;
            SDL_Log("edition files: more than %zu files under %s, the rest is skipped", kMaxFiles,
                    folder.c_str());
            return;
        }
        ++w.files;
        // With the prefix \"samples/\", a file Tast.WAV gets the key samples/tast.wav. If two
        // names differ only in case, the one listed later wins.
        w.out[Ascii::lower(relative)] = full;
    }
}

}  // namespace

// Command-line options override the environment, and the last known one wins: --hd --quessa gives
// Quessa. Unknown options are ignored, and an unknown name in the variable counts as no wish.
int requested(int argc, char** argv) {
    int kind = -1;
    if (const char* env = std::getenv("KORVANTH_EDITION")) kind = kindOfName(env);
    for (int i = 1; i < argc; ++i) {
        int k = kindOfOption(argv[i]);
        if (k >= 0) kind = k;
    }
    return kind;
}

// Only line ends are cut off, so \"hd\\r\\n\" is read as hd, while a trailing space makes the name
// unknown and gives Prael.
int kindOfConfig(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
    int kind = kindOfName(text.substr(0, end));
    return kind < 0 ? Kind::Prael : kind;
}

bool hasPac(const std::string& folder) {
    return !folder.empty() && exists(folder + "/data/korvanth.pac");
}

// Trailing slashes go first, or the cut would only remove them: games/korvanth/ with
// gamedata_quessa gives games/gamedata_quessa. A path without a slash has the current folder as
// its parent.
std::string siblingPath(const std::string& installDir, const char* name) {
    std::string parent = installDir;
    while (!parent.empty() && (parent.back() == '/' || parent.back() == '\\')) parent.pop_back();
    size_t cut = parent.find_last_of("/\\");
    parent = cut == std::string::npos ? "." : parent.substr(0, cut);
    return parent + "/" + name;
}

// Searches the environment variable, the sibling folder, that folder's children and last the
// install folder. A variable that names a folder without a pack does not end the search.
std::string findMod(const Mod& mod, const std::string& installDir) {
    std::string env;
    if (Utf8Path::environment(mod.envVar, env) && hasPac(env)) return env;
    const std::string sibling = siblingPath(installDir, mod.siblingFolder);
    if (hasPac(sibling)) return sibling;
    // The platform's listing order decides: the last child with a pack wins.
    namespace fs = std::filesystem;
    std::string found;
    std::error_code ec;
    fs::directory_iterator it(Utf8Path::of(sibling), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string child = sibling + "/" + Utf8Path::text(it->path().filename());
        if (hasPac(child)) found = child;
    }
    if (!found.empty()) return found;
    const std::string inside = installDir + "/" + mod.subFolder;
    return hasPac(inside) ? inside : "";
}

// Each call starts with a fresh file budget and adds to out without clearing it.
void listModFiles(const std::string& folder, const std::string& prefix, FileMap& out) {
    Walk w{out};
    walk(folder, prefix, 0, w);
}

// Returns the kind that is really played, which is Prael whenever the wanted one cannot be.
int choose(Pac& pac, const std::string& installDir, int kind) {
    // Kept even when Prael is played, because canChooseAgain searches from it later.
    gInstallDir = installDir;
    if (kind == Kind::Prael) return Kind::Prael;
    if (kind < -1 || kind >= kKinds) return Kind::Prael;
    Available a;
    findAvailable(kind, installDir, a);
    if (kind == -1) {
        // With nothing to choose from, the screen is not shown and edition.cfg stays as it was.
        if (!a.has[Kind::Hd] && !a.has[Kind::Ostrel] && !a.has[Kind::Quessa]) return Kind::Prael;
        int last = kindOfConfig(readConfig());
        kind = choiceScreen(pac, a.hd.get(), a.has[Kind::Ostrel] ? &a.own[Kind::Ostrel] : nullptr,
                            a.has[Kind::Quessa] ? &a.own[Kind::Quessa] : nullptr, last);
        if (kind < 0 || kind >= kKinds) kind = Kind::Prael;
        // Only an answer from the screen is remembered; an edition asked for by option or
        // environment leaves the file alone.
        writeConfig(kind);
    }
    if (!a.has[kind]) {
        SDL_Log("%s edition: its data is missing, Prael is played", kNames[kind]);
        return Kind::Prael;
    }
    if (kind == Kind::Prael) return Kind::Prael;  // chosen on the screen: nothing to lay over
    // Must come before prepareDataFolder, which relies on dataDir, and after the test above, so a
    // missing edition leaves the state untouched.
    gKind = kind;
    if (kind == Kind::Hd)
        HdEdition::use(std::move(a.hd), installDir);
    else
        installMod(pac, kind, a);
    prepareDataFolder(kind);
    return gKind;
}

std::string dataDir(const std::string& base) { return base + kFolders[gKind]; }

// Empty when the edition has no such file, and also for Prael and HD, since only installMod fills
// the map.
std::string modFile(const std::string& relativePath) {
    if (gModFiles.empty()) return "";
    auto it = gModFiles.find(Ascii::lower(relativePath));
    return it == gModFiles.end() ? "" : it->second;
}

// Searches the disk at each call. For HD it tests that the pack file exists, not that it opens.
bool canChooseAgain() {
    return exists(gInstallDir + "/data/korvanth-hd.pac") ||
           !findMod(kMods[0], gInstallDir).empty() || !findMod(kMods[1], gInstallDir).empty();
}

void askSwitch() { gSwitch = true; }

bool switchAsked() {
    bool asked = gSwitch;
    gSwitch = false;
    return asked;
}

// Lays the edition's pack over the given one again; the file map is not touched, and other kinds
// leave the pack as it is.
void overlayMod(Pac& pac) {
    if ((gKind == Kind::Ostrel || gKind == Kind::Quessa) && !gModDir.empty())
        pac.overlay(gModDir + "/data/korvanth.pac");
}

// gKind is reset last, because the lines before it decide by it what to undo. Opening the base
// pack anew drops the fan edition's overlay.
void backToPrael(Pac& pac, const std::string& installDir) {
    if (gKind == Kind::Hd) HdEdition::use(nullptr, installDir);
    if (gKind == Kind::Ostrel || gKind == Kind::Quessa) pac.open(installDir + "/data/korvanth.pac");
    gModDir.clear();
    gModFiles.clear();
    gKind = Kind::Prael;
}

// The same voice pack that prepareDataFolder puts into a fan edition's settings, here for the
// profile.
void newProfile() {
    if (gKind == Kind::Ostrel || gKind == Kind::Quessa)
        Profiles::intAt(Profiles::Block::voicePack) = 3;
}

int current() { return gKind; }

// Searches for the edition whether or not it is the one in play; Prael and HD have no such folder.
std::string modFolder(int kind, const std::string& installDir) {
    const Mod* m = modOf(kind);
    return m ? findMod(*m, installDir) : "";
}

// Clears this file's state only: the pack in use, edition.cfg and a replaced choiceScreen stay as
// they are.
void reset() {
    HdEdition::use(nullptr, "");
    gKind = Kind::Prael;
    gSwitch = false;
    gInstallDir.clear();
    gModDir.clear();
    gModFiles.clear();
}

}  // namespace Edition
