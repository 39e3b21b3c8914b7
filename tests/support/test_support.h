#pragma once
// Helpers shared by the tests: temporary folders, environment guards, files,
// and running the game binary.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Sets (or with a null value removes) an environment variable of the C
// runtime's environment, the one the game's getenv reads; with overwrite
// false an existing value stays.
void setEnv(const char* name, const char* value, bool overwrite = true);

// Sets (or with a null value unsets) an environment variable for the scope.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string mName, mOld;
    bool mHad = false;
};

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeText(const std::string& path, const std::string& text);
std::vector<uint8_t> readFile(const std::string& path);
bool fileExists(const std::string& path);
// The pack of the generated install the tests run on. Out of line: GCC 12
// inlining the join of the folder and the name takes it for a read past
// the string's buffer.
std::string gamedataPack();

// Writes the checksum field of a 512-byte tar header made by hand (the sum
// of its bytes with the field as blanks, six octal digits, NUL, blank), as
// tar does: the pack reader takes no header without it.
void sealTarHeader(uint8_t* header);

struct RunResult {
    int exitCode = -1;      // -1 when the process did not start or end normally
    int signal = 0;         // the signal that ended it, if any
    std::string output;     // stdout and stderr together
    bool timedOut = false;  // the safety net ended it before its event came
};

// Runs a program with extra environment entries ("NAME=value"; a bare NAME
// removes it) in a working folder; kills it after timeoutMs. termAfterMs > 0
// asks it to stop at that time (SIGTERM; Windows knows only the kill).
RunResult run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const std::string& workDir, int timeoutMs, int termAfterMs = 0);

// Runs a program until done(output so far) answers true, then asks it to
// stop as run does and waits for it to end. safetyMs is only a net for a run
// whose event never comes: it kills the process and sets timedOut.
RunResult runUntil(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& workDir, int safetyMs,
                   const std::function<bool(const std::string& output)>& done);

// The folder this program's file is in, with its closing separator.
std::string programFolder();

#ifdef KORVANTH_TEST_PROGRAM
// This test program's file, for a test that runs a case in a fresh copy of it.
inline std::string thisProgram() { return programFolder() + KORVANTH_TEST_PROGRAM; }

// The command that runs one case ("Suite.DISABLED_Name") of this program in
// a fresh copy of it: the child halves of tests are disabled cases.
inline std::vector<std::string> ownCase(const std::string& test) {
    return {thisProgram(), "--gtest_also_run_disabled_tests", "--gtest_filter=" + test};
}
#endif

// The Python that runs the test servers: Debian's own, whose packages the
// set-up installs, else whatever "python3" the path finds.
const char* python();

// The size of a file, or 0 when it is missing.
uint64_t fileSize(const std::string& path);

}  // namespace TestSupport
