// A test process has the hooks the game installs at start-up, so that the
// lower folders reach the higher ones as in the game.
#include "app/hooks.h"

namespace {

struct Hooks {
    Hooks() { InstallHooks(); }
};

const Hooks gHooks;

}  // namespace
