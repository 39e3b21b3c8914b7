/*
 * Gives tests folders and environment changes that last for a scope, plus reading and writing of
 * whole files. The two classes do their work in the constructor and undo it in the destructor. The
 * file helpers tell of failure by what they return: false, an empty vector or 0.
 */
#include "test_support.h"

#include <SDL3/SDL.h>

#include "platform/utf8_path.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace TestSupport {

// A name nobody else holds: create_directory says whether this call made it.
TempDir::TempDir() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::random_device device;
    // A folder that already exists gives false with ec clear, so another name is drawn; a real
    // error sets ec and ends the loop. Without success mPath stays empty.
    for (int attempt = 0; attempt < 100 && !ec; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "korvanth-test-%08x", unsigned(device()));
        const std::filesystem::path path = base / name;
        if (std::filesystem::create_directory(path, ec)) {
            mPath = path.generic_string();
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
}

EnvGuard::EnvGuard(const char* name, const char* value) : mName(name) {
    // The old value is copied before setEnv, which may invalidate getenv's pointer. mHad tells an
    // unset variable from an empty one.
    if (const char* old = std::getenv(name)) {
        mHad = true;
        mOld = old;
    }
    setEnv(name, value);
}

EnvGuard::~EnvGuard() { setEnv(mName.c_str(), mHad ? mOld.c_str() : nullptr); }

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(Utf8Path::of(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool writeText(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void sealTarHeader(uint8_t* header) {
    // The blanks must be in place before summing: an otherwise zero header gives 8 * 32 = 256,
    // written as 000400.
    std::memset(header + 148, ' ', 8);
    unsigned sum = 0;
    for (int i = 0; i < 512; ++i) sum += header[i];
    std::snprintf(reinterpret_cast<char*>(header + 148), 7, "%06o", sum & 0777777u);
    header[154] = 0;
    header[155] = ' ';
}

// A missing file and an empty one both give an empty vector.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(Utf8Path::of(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(Utf8Path::of(path), ec);
}

std::string gamedataPack() { return std::string(KORVANTH_GAMEDATA) + "/data/korvanth.pac"; }

uint64_t fileSize(const std::string& path) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    // On failure file_size returns the largest uintmax_t, hence the test of ec.
    return ec ? 0 : uint64_t(size);
}

std::string programFolder() {
    const char* base = SDL_GetBasePath();
    return base ? base : "";
}

}  // namespace TestSupport
