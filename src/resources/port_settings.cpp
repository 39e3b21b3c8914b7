/*
 * Keeps a few settings in globals and stores them as a text of name=value lines. load reads the
 * file and hands it to parse, and text builds the same lines from the globals for save. The toggle
 * and set functions change their global and save at once, so callers need no save of their own.
 * The window size is an index into kSizes used without a check, so it has to stay within 0 to 3.
 */
#include "resources/port_settings.h"
#include "resources/file_bytes.h"

#include <SDL3/SDL.h>

#include "platform/platform.h"
#include "resources/atomic_file.h"
#include "resources/settings.h"

namespace PortSettings {

namespace {

int gDisplay = 0;
bool gMouse = false;
bool gDollar = false;
bool gDebug = false;
std::string gPreset;
bool gClearBullets = false;

// The line end is part of the search, so a last line without one is not found.
bool has(const std::string& t, const std::string& line) {
    return t.find(line + "\n") != std::string::npos;
}

std::string path() { return Settings::dataDir() + "port.cfg"; }

}  // namespace

void parse(const std::string& t) {
    // A text without a known size leaves gDisplay as it was, whereas the flags below turn false
    // when their line is absent.
    for (int i = 0; i < 4; ++i)
        if (has(t, std::string("display=") + kSizes[i].fileLabel)) gDisplay = i;
    gMouse = has(t, "mouse=1");
    gDollar = has(t, "currency=USD");
    gDebug = has(t, "debug=1");
    gClearBullets = has(t, "bullets=clear");
    size_t at = t.find("preset=");
    if (at != std::string::npos) {
        // Skips the 7 characters of "preset=".
        at += 7;
        size_t end = t.find('\n', at);
        gPreset = t.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
}

void load() {
    std::string t;
    if (FileBytes::readText(path(), t)) parse(t);
}

std::string text() {
    std::string t;
    t += std::string("display=") + kSizes[gDisplay].fileLabel + "\n";
    t += gMouse ? "mouse=1\n" : "mouse=0\n";
    t += gDollar ? "currency=USD\n" : "currency=EUR\n";
    t += gDebug ? "debug=1\n" : "debug=0\n";
    t += "preset=" + gPreset + "\n";
    t += gClearBullets ? "bullets=clear\n" : "bullets=normal\n";
    return t;
}

void save() {
    std::string t = text();
    AtomicFile::write(path(), t.data(), t.size());
}

void applyDisplay() { Platform::setWindowSize(kSizes[gDisplay].width, kSizes[gDisplay].height); }

int display() { return gDisplay; }

const char* displayName() { return kSizes[gDisplay].displayLabel; }

void toggleDisplay() {
    gDisplay = (gDisplay + 1) % 4;
    applyDisplay();
    save();
}

bool mouseControl() { return gMouse; }

void toggleMouse() {
    gMouse = !gMouse;
    save();
}

const char* money() { return gDollar ? "$" : "\x80"; }

void toggleMoney() {
    gDollar = !gDollar;
    save();
}

bool debugMode() { return gDebug; }

void setDebugMode(bool on) {
    gDebug = on;
    save();
}

const std::string& presetName() { return gPreset; }

void setPreset(const std::string& name, bool clearBullets) {
    gPreset = name;
    gClearBullets = clearBullets;
    save();
}

bool clearBullets() { return gClearBullets; }

}  // namespace PortSettings
