// Opening a pack reads only its directory, so a pack of 10,000 entries must
// open in milliseconds; reading one entry inflates it on demand.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "resources/pac.h"

// libstb carries stb_image_write's zlib compressor; its header declares it
// only inside the implementation.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int len, int* outLen,
                                             int quality);

namespace {

// Appends the lowest width bytes of v, least significant first: 0x1234 with width 2 becomes 0x34,
// 0x12. Higher bytes are dropped, so a value must fit its width.
void put(std::vector<uint8_t>& b, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

struct Record {
    std::string name;
    std::vector<uint8_t> data;
    bool compress;
};

// Builds a pack in memory: the four-letter mark, the record count, the directory, then the data.
// The blobs are gathered separately because the whole directory comes before them. An 18-letter
// name takes 2 + 18 + 4 + 4 = 28 directory bytes.
std::vector<uint8_t> kvz1(const std::vector<Record>& records) {
    std::vector<uint8_t> out = {'K', 'V', 'Z', '1'};
    put(out, uint32_t(records.size()), 4);
    std::vector<uint8_t> blobs;
    for (const Record& r : records) {
        std::vector<uint8_t> blob = r.data;
        if (r.compress) {
            int len = 0;
            unsigned char* z = stbi_zlib_compress(blob.data(), int(blob.size()), &len, 8);
            // The compressor returns a heap block that the caller owns, so it is copied into blob
            // and then freed.
            blob.assign(z, z + len);
            std::free(z);
        }
        put(out, uint32_t(r.name.size()), 2);
        out.insert(out.end(), r.name.begin(), r.name.end());
        put(out, uint32_t(r.data.size()), 4);
        // A packed size of 0 marks data stored as it is. No offset is written, so the blobs must
        // follow in the same order as the directory.
        put(out, r.compress ? uint32_t(blob.size()) : 0, 4);
        blobs.insert(blobs.end(), blob.begin(), blob.end());
    }
    out.insert(out.end(), blobs.begin(), blobs.end());
    return out;
}

struct Fixture {
    std::string dir;
    std::string manyPath;
    std::string bigPath;

    Fixture() {
        // The process id in the folder name keeps two runs at the same time from overwriting or
        // deleting each other's packs.
        dir = (std::filesystem::temp_directory_path() /
               ("korvanth-bench-" + std::to_string(getpid())))
                  .string();
        std::filesystem::create_directories(dir);
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);

        std::vector<Record> many;
        for (int i = 0; i < 10000; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "Gfx/Entry%05d.png", i);
            // The fill byte is i modulo 256, so entry 300 holds 64 bytes of 44.
            many.push_back({name, std::vector<uint8_t>(64, uint8_t(i)), false});
        }
        manyPath = dir + "/many.pac";
        write(manyPath, kvz1(many));

        // A mildly compressible megabyte, like a picture with flat areas.
        std::vector<uint8_t> big(1 << 20);
        uint32_t s = 1;
        for (size_t i = 0; i < big.size(); ++i) {
            s = s * 1664525u + 1013904223u;
            // Every third run of 64 bytes is noise from the top byte of s, and the rest hold one
            // value per 4096 bytes. Byte 200 is in run 3 and is noise; byte 5100 is in run 79 and
            // is 1. The fixed start of s gives the same data in each run.
            big[i] = (i / 64) % 3 == 0 ? uint8_t(s >> 24) : uint8_t(i / 4096);
        }
        bigPath = dir + "/big.pac";
        write(bigPath, kvz1({{"big.bin", big, true}}));
    }

    ~Fixture() {
        std::error_code ec;
        // The error_code form reports failure without throwing a filesystem error, which would end
        // the program if it left a destructor.
        std::filesystem::remove_all(dir, ec);
    }

    static void write(const std::string& path, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        // A file that cannot be created is passed over here; the benchmark then finds that its
        // pack does not open.
        if (!f) return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

// Both packs are written on the first call and removed at program exit, so a run that filters out
// these benchmarks creates no files. The benchmarks call it before their loops, which keeps the
// writing out of the measured time.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_PacOpen10000Entries(benchmark::State& state) {
    const std::string& path = fixture().manyPath;
    for (auto _ : state) {
        // A new Pac per pass means that its destruction is timed along with the opening.
        Pac pac;
        bool ok = pac.open(path);
        benchmark::DoNotOptimize(ok);
        if (!ok || pac.entries.size() != 10000) state.SkipWithError("pack did not open");
    }
}
BENCHMARK(BM_PacOpen10000Entries)->Unit(benchmark::kMillisecond);

void BM_PacReadInflate1MiB(benchmark::State& state) {
    Pac pac;
    if (!pac.open(fixture().bigPath)) {
        state.SkipWithError("pack did not open");
        return;
    }
    for (auto _ : state) {
        std::vector<uint8_t> bytes = pac.read("big.bin");
        if (bytes.size() != (1u << 20)) state.SkipWithError("entry did not inflate");
        benchmark::DoNotOptimize(bytes.data());
    }
    // Throughput is given in inflated bytes, 1048576 per pass, not in the smaller number read from
    // the pack.
    state.SetBytesProcessed(int64_t(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_PacReadInflate1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
