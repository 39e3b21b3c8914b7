// Start-up sets every hook the folders declare: a hook that InstallHooks()
// forgets would leave its lower folder silently doing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/hooks.h"

namespace {

// The text of src/<folder>/hooks.h without its comments; empty when the
// folder has none.
std::string hooksHeader(const std::string& folder) {
    std::ifstream in(std::string(KORVANTH_SOURCE_DIR) + "/src/" + folder + "/hooks.h");
    std::stringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex("//[^\n]*"), "");
}

// The hooks a folder's hooks.h declares, as <Folder>Hooks::name: each
// `extern` there is a hook, a function pointer or a record of them.
std::vector<std::string> declaredHooks(const std::string& folder) {
    const std::string header = hooksHeader(folder);
    std::string space = folder + "Hooks::";
    space[0] = char(std::toupper(space[0]));
    std::vector<std::string> names;
    const std::regex declaration(R"(extern\s+([^;]*);)");
    const std::regex pointer(R"(\(\s*\*\s*(\w+)\s*\))");
    const std::regex record(R"((\w+)\s*$)");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration);
         it != std::sregex_iterator(); ++it) {
        const std::string text = (*it)[1];
        std::smatch name;
        if (std::regex_search(text, name, pointer) || std::regex_search(text, name, record))
            names.push_back(space + name[1].str());
    }
    return names;
}

}  // namespace

TEST(Hooks, EveryHookAFolderDeclaresIsListedAndSetAtStartUp) {
    const std::vector<HookRow> rows = EveryHook();
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> listed;
    for (const HookRow& row : rows) listed.push_back(row.name);
    int declared = 0;
    for (const char* folder : Folders())
        for (const std::string& hook : declaredHooks(folder)) {
            ++declared;
            EXPECT_TRUE(std::find(listed.begin(), listed.end(), hook) != listed.end())
                << folder << "/hooks.h declares " << hook << ", which no hook table lists";
        }
    EXPECT_EQ(declared, int(rows.size())) << "each row is a hook some hooks.h declares";

    for (const HookRow& row : rows) row.unset();
    for (const HookRow& row : rows)
        EXPECT_FALSE(row.isSet()) << row.name << ": the stand-in is not told apart";
    InstallHooks();
    // A hook set only for a while (a test run, a duel) keeps its stand-in
    // through start-up, so the game runs as its row says until then.
    for (const HookRow& row : rows) {
        if (row.setWhile)
            EXPECT_FALSE(row.isSet()) << row.name << " is set at start-up, though " << row.owner
                                      << "/ sets it only while " << row.setWhile;
        else
            EXPECT_TRUE(row.isSet()) << row.name << " is left unset (" << row.owner
                                     << "/ sets it); unset, " << row.whileUnset;
    }
}
