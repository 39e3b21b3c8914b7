// The benchmark program: each bench_*.cpp registers its benchmarks. The
// hooks the game sets at start-up are set first, so a benchmarked frame
// runs the same code as the game's.
#include <benchmark/benchmark.h>

#include "app/hooks.h"

int main(int argc, char** argv) {
    InstallHooks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
