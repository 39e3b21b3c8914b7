/*
 * Snapshots the registered parts' globals and the environment when a test starts and restores them
 * when it ends. Parts register through add during static initialisation. A gtest listener then
 * runs their hook installers once and calls take and putBack around each test. Every take
 * overwrites the last snapshot, so a test's baseline is whatever stood at its start.
 */
#include "support/game_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace GameState {

namespace {

struct Held {
    Part part;
    std::vector<Kept> globals;
};

// Filled while the program starts, in no particular order; sorted by rank
// before the first test.
std::vector<Held>& parts() {
    // Built on first use, so a part may register before this file's own globals are initialised.
    static std::vector<Held> gParts;
    return gParts;
}

std::map<std::string, std::string> gEnvironment;
bool gTaken = false;
bool gListed = false;

void sortParts() {
    std::stable_sort(parts().begin(), parts().end(),
                     [](const Held& a, const Held& b) { return a.part.rank < b.part.rank; });
}

std::map<std::string, std::string> environment() {
    std::map<std::string, std::string> out;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // Splits at the first '=', so "A=b=c" gives the name "A" and the value "b=c".
        if (eq) out[std::string(*e, size_t(eq - *e))] = eq + 1;
    }
    return out;
}

void putBackEnvironment(const std::map<std::string, std::string>& was) {
    // environment() returns a copy, so unsetting names here does not disturb a walk over environ.
    for (const auto& [name, value] : environment())
        if (!was.count(name)) TestSupport::setEnv(name.c_str(), nullptr);
    for (const auto& [name, value] : was) {
        const char* now = std::getenv(name.c_str());
        if (!now || value != now) TestSupport::setEnv(name.c_str(), value.c_str());
    }
}

// The hooks the game installs at start-up, folder by folder from the
// bottom, so that the lower folders reach the higher ones as in the game.
void installHooks() {
    sortParts();
    for (Held& h : parts())
        if (h.part.installHooks) h.part.installHooks();
}

}  // namespace

bool add(const Part& part) {
    parts().push_back({part, {}});
    return true;
}

void take() {
    if (!gListed) {
        sortParts();
        for (Held& h : parts())
            if (h.part.globals) h.part.globals(h.globals);
        // The list is built once and its copies are reused by later takes; listing again would
        // append duplicates.
        gListed = true;
    }
    for (Held& h : parts())
        for (Kept& k : h.globals) k.take();
    for (Held& h : parts())
        if (h.part.take) h.part.take();
    gEnvironment = environment();
    gTaken = true;
}

void putBack() {
    // Without a snapshot gEnvironment is empty, and restoring it would unset every variable.
    if (!gTaken) return;
    for (auto h = parts().rbegin(); h != parts().rend(); ++h)
        if (h->part.release) h->part.release();
    for (Held& h : parts())
        if (h.part.reset) h.part.reset();
    // Follows reset, so remembered values win over the program-start ones.
    for (Held& h : parts())
        for (Kept& k : h.globals) k.putBack();
    for (Held& h : parts())
        if (h.part.behind) h.part.behind();
    putBackEnvironment(gEnvironment);
    for (Held& h : parts())
        if (h.part.reread) h.part.reread();
}

namespace {

struct EachTest : ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override { installHooks(); }
    void OnTestStart(const ::testing::TestInfo&) override { take(); }
    void OnTestEnd(const ::testing::TestInfo&) override { putBack(); }
};

struct Install {
    // gtest owns the appended listener and deletes it.
    Install() { ::testing::UnitTest::GetInstance()->listeners().Append(new EachTest); }
};

const Install gInstall;

}  // namespace

}  // namespace GameState
