// The install-folder search over a fake file system.
#include "app/install_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Each Case feeds one argument, environment value and executable folder to InstallFolder::find and
// names the folder it must return, with an empty string for no result. Nothing touches the real
// disk: fakeDisk turns a set of folder names into the callback that find asks about each path. The
// first test checks which candidate wins, the second records the questions themselves to pin their
// order and number.
struct Case {
    const char* name;
    const char* arg;
    const char* env;
    const char* exe;
    std::set<std::string> packs;  // folders that hold data/korvanth.pac
    std::string expected;
};

// The set is copied into the callback, so a temporary such as {} may be passed. The asked list is
// held by pointer and must outlive the callback; null turns recording off.
InstallFolder::Exists fakeDisk(const std::set<std::string>& packs,
                               std::vector<std::string>* asked) {
    return [packs, asked](const std::string& path) {
        // Recorded before any check, so misses are listed too.
        if (asked) asked->push_back(path);
        const std::string tail = "/data/korvanth.pac";
        // The length test comes first because the unsigned subtraction after it would wrap around
        // for a path shorter than the tail.
        if (path.size() < tail.size() ||
            path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
            return false;
        // The rest must match a set entry exactly, so "/games/kv/" and "/games/kv" count as
        // different folders.
        return packs.count(path.substr(0, path.size() - tail.size())) > 0;
    };
}

TEST(InstallFolder, CandidatesInOrder) {
    // The walk limit is pinned from both sides: from "/r/a/b/c/d/" the fifth folder tried is "/r",
    // but from "/r/a/b/c/d/e/" the fifth is "/r/a" and "/r" is never reached.
    const Case cases[] = {
        {"argument kept with its trailing separator",
         "/games/kv/",
         "/env",
         "/opt/bin/",
         {"/games/kv/", "/env"},
         "/games/kv/"},
        {"bad argument falls to KORVANTH_DIR",
         "/nowhere",
         "/env/kv",
         "/opt/bin/",
         {"/env/kv", "gamedata"},
         "/env/kv"},
        {"relative gamedata before the executable",
         nullptr,
         "/missing",
         "/opt/kv/",
         {"gamedata", "/opt/kv"},
         "gamedata"},
        {"executable folder without trailing separators",
         nullptr,
         nullptr,
         "/opt/kv//",
         {"/opt/kv"},
         "/opt/kv"},
        {"gamedata form under an upper folder",
         nullptr,
         nullptr,
         "/opt/kv/bin/x86/",
         {"/opt/kv/gamedata"},
         "/opt/kv/gamedata"},
        {"folder itself before its gamedata",
         nullptr,
         nullptr,
         "/opt/kv/bin/",
         {"/opt/kv/bin", "/opt/kv/bin/gamedata"},
         "/opt/kv/bin"},
        {"four folders above the executable", nullptr, nullptr, "/r/a/b/c/d/", {"/r"}, "/r"},
        {"five folders above is not found", nullptr, nullptr, "/r/a/b/c/d/e/", {"/r"}, ""},
        {"backslash separators", nullptr, nullptr, "C:\\kv\\bin\\", {"C:\\kv"}, "C:\\kv"},
        {"unpacked into a folder with a blank, beside the executable",
         nullptr,
         nullptr,
         "C:\\Users\\p\\My Games\\Korvanth\\",
         {"C:\\Users\\p\\My Games\\Korvanth"},
         "C:\\Users\\p\\My Games\\Korvanth"},
        {"no executable folder", nullptr, nullptr, nullptr, {"/opt/kv"}, ""},
        {"relative executable folder without separator",
         nullptr,
         nullptr,
         "bin",
         {"bin/gamedata"},
         "bin/gamedata"},
        {"root only ends the walk", nullptr, nullptr, "///", {""}, ""},
        {"nothing anywhere", "/a", "/b", "/c/d/", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstallFolder::find(c.arg, c.env, c.exe, fakeDisk(c.packs, nullptr)), c.expected);
    }
}

TEST(InstallFolder, WalkTriesAtMostFiveFoldersEachTwice) {
    std::vector<std::string> asked;
    // An empty disk refuses every path, so the search runs to its end: one relative path plus five
    // folders asked twice gives eleven questions.
    InstallFolder::find(nullptr, nullptr, "/1/2/3/4/5/6/7/", fakeDisk({}, &asked));
    const std::vector<std::string> expected = {
        "gamedata/data/korvanth.pac",
        "/1/2/3/4/5/6/7/data/korvanth.pac",
        "/1/2/3/4/5/6/7/gamedata/data/korvanth.pac",
        "/1/2/3/4/5/6/data/korvanth.pac",
        "/1/2/3/4/5/6/gamedata/data/korvanth.pac",
        "/1/2/3/4/5/data/korvanth.pac",
        "/1/2/3/4/5/gamedata/data/korvanth.pac",
        "/1/2/3/4/data/korvanth.pac",
        "/1/2/3/4/gamedata/data/korvanth.pac",
        "/1/2/3/data/korvanth.pac",
        "/1/2/3/gamedata/data/korvanth.pac",
    };
    EXPECT_EQ(asked, expected);
}

}  // namespace
