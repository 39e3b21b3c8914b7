// Generator steps: every frame draws many of them.
#include <benchmark/benchmark.h>

#include "resources/random.h"

namespace {

void BM_RandomNext(benchmark::State& state) {
    RandomSeed(1);
    // DoNotOptimize uses the result, so the compiler cannot discard the call.
    for (auto _ : state) benchmark::DoNotOptimize(RandomNext());
}
BENCHMARK(BM_RandomNext);

void BM_RandomInt(benchmark::State& state) {
    RandomSeed(2);
    // Seeding stays outside the loop, so the measured time is the draws alone.
    for (auto _ : state) benchmark::DoNotOptimize(RandomInt(-100, 700));
}
BENCHMARK(BM_RandomInt);

void BM_RandomFloat(benchmark::State& state) {
    RandomSeed(3);
    for (auto _ : state) benchmark::DoNotOptimize(RandomFloat(-1.5f, 2.5f));
}
BENCHMARK(BM_RandomFloat);

}  // namespace
