#pragma once
// Editions: the same install played as the base edition (Prael), the HD
// edition or one of two fan editions that live in folders of their own.
// Each edition keeps its settings, profiles, saves and halls of fame in a
// data folder of its own under the base data folder.
#include <cstdint>
#include <map>
#include <string>

class Pac;

namespace Edition {

// Kind -1 asks the player; it is never stored.
enum Kind : int32_t { Prael = 0, Hd = 1, Ostrel = 2, Quessa = 3 };
inline constexpr int kKinds = 4;
// Earlier spellings of the kinds, kept for the callers that use them.
inline constexpr int kPrael = Kind::Prael;
inline constexpr int kHd = Kind::Hd;
inline constexpr int kOstrel = Kind::Ostrel;
inline constexpr int kQuessa = Kind::Quessa;

// Names in the log and in edition.cfg, and the sub-folders of the base data
// folder, by kind.
extern const char* const kNames[kKinds];
extern const char* const kFolders[kKinds];

// Where a fan edition may be found.
struct Mod {
    int32_t kind;
    const char* envVar;         // names the folder outright
    const char* siblingFolder;  // beside the install folder
    const char* subFolder;      // inside the install folder
};
extern const Mod kMods[2];

// The kind asked for by KORVANTH_EDITION and the command line, -1 for none.
int requested(int argc, char** argv);
// Decides and installs the edition (kind -1: the player chooses on the
// choice screen when another edition is present); returns the kind in force.
int choose(Pac& pac, const std::string& installDir, int kind);
// `base` (ending in a separator) with the sub-folder of the edition in force.
std::string dataDir(const std::string& base);
// Full path of the fan edition's loose file of that relative path (any
// letter case, "/" separators), "" when there is none or no fan edition.
std::string modFile(const std::string& relativePath);
// Another edition is present: the title menu offers "CHOOSE EDITION".
bool canChooseAgain();
void askSwitch();
bool switchAsked();  // also clears the request
// Lays the fan edition's pack over `pac` again (after a wave pack reopened
// the base pack).
void overlayMod(Pac& pac);
// Undoes the edition in force; the base edition is in force afterwards.
void backToPrael(Pac& pac, const std::string& installDir);
// The edition's defaults of a profile just created (the open profile).
void newProfile();
int current();  // the kind in force
// The folder of fan edition `kind` (2 or 3), "" when absent or another kind.
std::string modFolder(int kind, const std::string& installDir);

// The pieces of the folder search and the loose-file listing.
bool hasPac(const std::string& folder);
std::string findMod(const Mod& mod, const std::string& installDir);
// The parent of the install folder joined with `name`: "." stands for a
// folder without separators, "" for one right under the root.
std::string siblingPath(const std::string& installDir, const char* name);
// Lower-cased relative path -> full path of every file under `folder`.
// Linked folders are not followed, and the walk stops at kMaxDepth folders
// deep and at kMaxFiles files.
using FileMap = std::map<std::string, std::string>;
inline constexpr int kMaxDepth = 16;
inline constexpr size_t kMaxFiles = 20000;
void listModFiles(const std::string& folder, const std::string& prefix, FileMap& out);
// The last choice as edition.cfg's text gives it.
int kindOfConfig(const std::string& text);

// The choice screen as Edition::choose calls it (tests put a stand-in here).
using ChoiceScreen = int (*)(const Pac& basePack, const Pac* hdPack, const Pac* ostrelPack,
                             const Pac* quessaPack, int last);
extern ChoiceScreen choiceScreen;

// Back to the program-start state: base edition, no request, no folders
// (the HD pack is dropped too).
void reset();

}  // namespace Edition
