#include "content/edition.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>

namespace Edition {

namespace {
int gKind = kPrael;
bool gSwitchAsked = false;
bool gCanChooseAgain = false;
std::string gInstallDir;

// The names of KORVANTH_EDITION; both spellings of the third edition count.
int kindOfName(const char* name) {
    struct Name { const char* text; int kind; };
    static const Name kNames[] = {
        {"prael", kPrael}, {"hd", kHd}, {"ostrelle", kOstrel}, {"ostrel", kOstrel}, {"quessa", kQuessa},
    };
    for (const Name& n : kNames)
        if (SDL_strcasecmp(name, n.text) == 0) return n.kind;
    return -1;
}

int kindOfOption(const char* arg) {
    struct Option { const char* text; int kind; };
    static const Option kOptions[] = {
        {"--prael", kPrael}, {"--hd", kHd}, {"--ostrel", kOstrel}, {"--quessa", kQuessa},
    };
    for (const Option& o : kOptions)
        if (std::strcmp(arg, o.text) == 0) return o.kind;
    return -1;
}
}  // namespace

std::string dataDir(const std::string& folder) {
    static const char* const kSubFolders[] = {"", "hd/", "ostrelle/", "quessa/"};
    return folder + kSubFolders[gKind];
}

int requested(int argc, char** argv) {
    int kind = -1;
    if (const char* env = std::getenv("KORVANTH_EDITION")) kind = kindOfName(env);
    for (int i = 1; i < argc; ++i) {
        int k = kindOfOption(argv[i]);
        if (k >= 0) kind = k;
    }
    return kind;
}

int choose(Pac& pack, const std::string& installDir, int kind) {
    (void)pack;
    gInstallDir = installDir;
    if (kind > 0) SDL_Log("edition %d is not available; playing the base edition", kind);
    gKind = kPrael;
    return gKind;
}

bool switchAsked() {
    bool asked = gSwitchAsked;
    gSwitchAsked = false;
    return asked;
}

void askSwitch() { gSwitchAsked = true; }

void backToPrael(Pac& pack, const std::string& installDir) {
    (void)pack;
    gInstallDir = installDir;
    gKind = kPrael;
}

std::string modFile(const std::string& relativePath) { (void)relativePath; return ""; }

int current() { return gKind; }

bool canChooseAgain() { return gCanChooseAgain; }
void setCanChooseAgain(bool can) { gCanChooseAgain = can; }

}  // namespace Edition
