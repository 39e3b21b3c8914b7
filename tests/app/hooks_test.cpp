// Start-up sets every hook the folders list in their tables: a hook that
// InstallHooks() forgets would leave its lower folder silently doing nothing.
#include <gtest/gtest.h>

#include "app/hooks.h"

TEST(Hooks, InstallHooksLeavesNoneAtItsStandIn) {
    const std::vector<HookRow> rows = EveryHook();
    ASSERT_FALSE(rows.empty());
    for (const HookRow& row : rows) row.unset();
    for (const HookRow& row : rows)
        EXPECT_FALSE(row.isSet()) << row.name << ": the stand-in is not told apart";
    InstallHooks();
    for (const HookRow& row : rows)
        EXPECT_TRUE(row.isSet()) << row.name << " is left unset (" << row.owner
                                 << "/ sets it); unset, " << row.whileUnset;
}
