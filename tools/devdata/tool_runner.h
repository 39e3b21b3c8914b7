#pragma once
// Running the outside programs the data tool uses (espeak-ng, lame), a
// scratch folder for their files, and a small pool of worker threads.
#include <functional>
#include <string>
#include <vector>

namespace DevData {

// Starts argv[0] (searched on PATH) with the given arguments, no shell in
// between, and waits for it. True when it ran and exited with status 0.
// With quiet set its standard output and error are discarded.
bool runTool(const std::vector<std::string>& argv, bool quiet = true);

// Whether every outside program the install needs can be started (each
// answers `<name> --version`); names each one missing on standard error.
// Checked before anything is written, so a missing program costs no time.
bool outsideToolsAvailable();

// A fresh folder under the system's temporary folder, removed on leaving.
struct ScratchDir {
    std::string path;  // empty when it could not be made
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

// Calls job(i) for every i below count on up to `workers` threads. Each job
// writes only its own results, so the outcome does not depend on timing.
void parallelFor(int count, int workers, const std::function<void(int)>& job);

}  // namespace DevData
