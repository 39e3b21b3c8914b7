// The level buffer and the alien-graphics cache.
//
// Each slot keeps exactly the bytes of its own file: a short file does not
// take the tail of the level read before it, and a missing file gives an
// empty level (every field reads as 0) rather than a copy of the previous one.
#include "play/level_buffer.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/game.h"
#include "game/debug_switches.h"
#include "platform/platform.h"
#include "resources/byte_io.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/settings.h"
#include "resources/text.h"

namespace LevelBuffer {

Slot slots[kSlotCount];
int timeTrialCount = 0;
int malfunctionCount = 0;
bool timeTrialUnavailable = false;

namespace {

using GraphicList = std::vector<std::unique_ptr<Graphic>>;
using MaskList = std::vector<std::unique_ptr<HitMask>>;
GraphicList gGraphics;  // every alien picture the buffer loaded
MaskList gHitmasks;
GraphicList gRetiredGraphics;  // of earlier buffers: kept so held pointers stay valid
MaskList gRetiredHitmasks;
int gAliensBuffered = 0;
int gLevelsFullyBuffered = 0;

// The loading screen's clock.
int gStartedAt = 0;
int gLastDrawnAt = 0;

const char* fileFormat(int kind) {
    switch (kind) {
        case TimeTrial:
            return "timetrial_%02d.lvd";
        case Malfunction:
            return "malfunction_%02d.lvd";
        default:
            return "prael_level_%03d.lvd";
    }
}

std::string fileName(int kind, int number) {
    char name[64];
    std::snprintf(name, sizeof name, fileFormat(kind), number);
    return name;
}

// Files numbered from 01 upwards without a gap: the loader reads exactly
// these, so a stray _00 file or a gap never leaves a slot without its file.
int countNumbered(const Pac& pack, int kind) {
    int count = 0;
    while (count < kMaxNumbered && pack.contains(fileName(kind, count + 1))) ++count;
    return count;
}

Graphic* loadPicture(const std::string& name) {
    if (!Game::pac) return nullptr;
    auto picture = std::make_unique<Graphic>();
    if (!picture->load(*Game::pac, name)) return nullptr;
    picture->setTextureQuality(true);
    gGraphics.push_back(std::move(picture));
    return gGraphics.back().get();
}

HitMask* loadHitmask(const std::string& name, size_t size) {
    if (!Game::pac) return nullptr;
    std::string file = name;
    for (char& c : file)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    auto mask = std::make_unique<HitMask>(Game::pac->read(file + ".hma"));
    if (mask->empty()) return nullptr;
    mask->resize(size, 0);
    gHitmasks.push_back(std::move(mask));
    return gHitmasks.back().get();
}

void clearAlien(Alien& a) { a = Alien{}; }

void drawProgress(int count, bool force) {
    if (DebugSwitches::testMode()) return;
    Platform::waitMilliseconds(18);
    int now = Platform::getMilliseconds();
    if (!force && count > 1 && uint32_t(now - gLastDrawnAt) < 50u) return;
    gLastDrawnAt = now;
    char line[64];
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    DrawTextMedium("KORVANTH VERSION 1.35", Text::kCentre, 270, 2);
    DrawTextMedium("L O A D I N G   D A T A", Text::kCentre, 310, 2);
    std::snprintf(line, sizeof line, "FILLING LEVEL BUFFER : %d", count);
    DrawTextMedium(line, Text::kCentre, 360, 2);
    std::snprintf(line, sizeof line, "ALIEN GFX BUFFERED : %d", gAliensBuffered);
    DrawTextMedium(line, Text::kCentre, 380, 2);
    std::snprintf(line, sizeof line, "LEVELS COMPLETELY BUFFERED : %d", gLevelsFullyBuffered);
    DrawTextMedium(line, Text::kCentre, 400, 2);
    FlushAllLayers();
    Platform::flipBackBuffer();
    Platform::processEvents();
}

// Points are int32 fields of the file; a field cut off by the end reads 0.
float pointsAt(const std::vector<uint8_t>& image, size_t at) {
    ByteReader in(image);
    in.seek(at);
    return float(in.i32());
}

// Shares an alien already in the cache, or loads it while the buffer is
// below its preload count.
void preload(int slot, int entry, int number) {
    Alien& a = slots[slot].aliens[entry];
    if (Alien* owner = FindLoadedAlien(slot, entry, a.id)) {
        a.sheet = owner->sheet;
        a.maskSheet = owner->maskSheet;
        a.hitmask = owner->hitmask;
        std::copy(owner->bounds, owner->bounds + 8, a.bounds);
        a.loaded = false;
        a.usage = 0;
        owner->usage += 1;
        return;
    }
    gLevelsFullyBuffered = number;
    if (!LoadAlienNow(slot, entry)) hitmaskBounds(nullptr, kSheetWidth, a.bounds);
    ++gAliensBuffered;
}

void bufferLevel(const Pac& pack, int slot, int number, int kind) {
    std::string name = fileName(kind, number);
    std::vector<uint8_t> image = pack.read(name);
    if (image.empty()) SDL_Log("levels: %s is missing or empty; the level is empty", name.c_str());
    storeLevel(slot, kind, number, std::move(image));
}

int boundLeft(const HitMask& m, int rowLength, int cell) {
    for (int c = 0; c <= 30; ++c) {
        unsigned sum = 0;
        for (int r = 0; r <= 30; ++r) {
            size_t i = size_t(r) * size_t(rowLength) + size_t(cell + c);
            if (i < m.size()) sum += m[i];
        }
        if (sum) return c;
    }
    return 0;
}

int boundTop(const HitMask& m, int rowLength, int cell) {
    for (int r = 0; r <= 30; ++r) {
        unsigned sum = 0;
        for (int c = 0; c <= 30; ++c) {
            size_t i = size_t(r) * size_t(rowLength) + size_t(cell + c);
            if (i < m.size()) sum += m[i];
        }
        if (sum) return r;
    }
    return 0;
}

int boundRight(const HitMask& m, int rowLength, int cell, int from) {
    for (int c = from; c >= 1; --c) {
        unsigned sum = 0;
        for (int r = 0; r < 32; ++r) {
            size_t i = size_t(r) * size_t(rowLength) + size_t(cell + c);
            if (i < m.size()) sum += m[i];
        }
        if (sum) return c;
    }
    return from;
}

int boundBottom(const HitMask& m, int rowLength, int cell, int from) {
    for (int r = from; r >= 1; --r) {
        unsigned sum = 0;
        for (int c = 0; c < 32; ++c) {
            size_t i = size_t(r) * size_t(rowLength) + size_t(cell + c);
            if (i < m.size()) sum += m[i];
        }
        if (sum) return r;
    }
    return from;
}

}  // namespace

int32_t nameHash(const std::string& name) {
    uint32_t h = 0;
    for (char c : name) h = h * 31u + uint32_t(int32_t(static_cast<signed char>(c)));
    return int32_t(h);
}

std::string nameStem(const uint8_t* field) {
    if (field[0] == 0) return {};
    size_t len = 0;
    while (len < size_t(kAlienNameSize - 1) && field[len] != 0) ++len;
    std::string s(reinterpret_cast<const char*>(field), len);
    size_t slash = s.rfind('\\');
    if (slash != std::string::npos) s.erase(0, slash + 1);
    size_t dot = s.find('.');
    if (dot != std::string::npos) s.resize(dot);
    return s;
}

void hitmaskBounds(const HitMask* mask, int rowLength, int32_t out[8]) {
    static const HitMask kEmpty;
    const HitMask& m = mask ? *mask : kEmpty;
    out[0] = boundLeft(m, rowLength, 448);
    out[1] = boundTop(m, rowLength, 448);
    out[2] = boundRight(m, rowLength, 448, 30);
    out[3] = boundBottom(m, rowLength, 448, 30);
    out[4] = boundLeft(m, rowLength, 480);
    out[5] = boundTop(m, rowLength, 480);
    out[6] = boundRight(m, rowLength, 480, 31);
    out[7] = boundBottom(m, rowLength, 480, 31);
}

void storeLevel(int slot, int kind, int number, std::vector<uint8_t> image) {
    if (slot < 0 || slot >= kSlotCount) return;
    Slot& s = slots[slot];
    s.image = std::move(image);
    if (s.image.size() > size_t(kImageSize)) s.image.resize(kImageSize);
    s.kind = int16_t(kind);
    s.number = number;
    s.alienCount = 0;
    for (int j = 0; j < kAliensPerLevel; ++j) {
        Alien& a = s.aliens[j];
        clearAlien(a);
        size_t at = size_t(kAlienNamesAt) + size_t(j) * kAlienNameSize;
        uint8_t field[kAlienNameSize];
        ByteReader in(s.image);
        in.seek(at);
        // A name cut off by the end of the file is no name.
        if (!in.bytes(field, sizeof field)) std::memset(field, 0, sizeof field);
        std::string stem = nameStem(field);
        if (!stem.empty()) {
            a.sheetName = stem + ".tga";
            a.maskName = stem + "_mask.tga";
            a.hitmaskName = stem;
            a.id = nameHash(a.sheetName);
            ++s.alienCount;
        }
        a.entryA = pointsAt(s.image, size_t(kMemberPointsAt) + 4 * size_t(j));
        a.entryB = pointsAt(s.image, size_t(kExtraPointsAt) + 4 * size_t(j));
    }
    int limit = Settings::getInt(Settings::alienBufferCount);
    for (int j = 0; j < kAliensPerLevel; ++j)
        if (gAliensBuffered < limit && !s.aliens[j].sheetName.empty()) preload(slot, j, number);
}

void CountLevelFiles(const Pac& pack) {
    timeTrialCount = countNumbered(pack, TimeTrial);
    malfunctionCount = countNumbered(pack, Malfunction);
}

bool holdsLevelFile(const Pac& pack) {
    for (int n = 1; n <= kCampaignLevels; ++n)
        if (pack.contains(fileName(Campaign, n))) return true;
    return countNumbered(pack, TimeTrial) > 0 || countNumbered(pack, Malfunction) > 0;
}

void FillLevelBuffer(const Pac& pack) {
    gStartedAt = Platform::getMilliseconds();
    gLastDrawnAt = gStartedAt;
    gAliensBuffered = 0;
    gLevelsFullyBuffered = 0;
    int slot = 0;
    for (int n = 1; n <= kCampaignLevels; ++n) {
        bufferLevel(pack, slot++, n, Campaign);
        drawProgress(slot, false);
    }
    for (int n = 1; n <= timeTrialCount && slot < kSlotCount; ++n) {
        bufferLevel(pack, slot++, n, TimeTrial);
        drawProgress(slot, false);
    }
    for (int n = 1; n <= malfunctionCount && slot < kSlotCount; ++n) {
        bufferLevel(pack, slot++, n, Malfunction);
        drawProgress(slot, false);
    }
    if (DebugSwitches::testMode()) return;
    while (uint32_t(Platform::getMilliseconds() - gStartedAt) < 1000u) drawProgress(slot, true);
}

void RetireBuffer() {
    for (auto& g : gGraphics) {
        g->release();
        gRetiredGraphics.push_back(std::move(g));
    }
    for (auto& m : gHitmasks) gRetiredHitmasks.push_back(std::move(m));
    gGraphics.clear();
    gHitmasks.clear();
    for (Slot& s : slots) s = Slot{};
    gLevelsFullyBuffered = 0;
    gAliensBuffered = 0;
}

bool CheckTimeTrialLevels() {
    bool available = timeTrialCount > 0;
    timeTrialUnavailable = !available;
    return available;
}

int findSlot(int kind, int number) {
    if (number < 1) return -1;
    for (int i = 0; i < kSlotCount; ++i)
        if (slots[i].kind == kind && slots[i].number == number) return i;
    return -1;
}

Alien* FindLoadedAlien(int slot, int entry, int id) {
    for (int i = 0; i < kSlotCount; ++i)
        for (int j = 0; j < kAliensPerLevel; ++j) {
            if (i == slot && j == entry) continue;
            Alien& a = slots[i].aliens[j];
            if (a.loaded && a.id == id) return &a;
        }
    return nullptr;
}

bool LoadAlienNow(int slot, int entry) {
    if (slot < 0 || slot >= kSlotCount || entry < 0 || entry >= kAliensPerLevel) return false;
    Alien& a = slots[slot].aliens[entry];
    // A partial load leaves nothing behind in the entry: an entry with a
    // sheet is taken for a loaded one, and it would have no owner to count on.
    a.sheet = loadPicture(a.sheetName);
    a.maskSheet = a.sheet ? loadPicture(a.maskName) : nullptr;
    a.hitmask = a.maskSheet
                    ? loadHitmask(a.hitmaskName, size_t(a.sheet->width) * size_t(a.sheet->height))
                    : nullptr;
    if (!a.hitmask) {
        a.sheet = nullptr;
        a.maskSheet = nullptr;
        a.loaded = false;
        return false;
    }
    hitmaskBounds(a.hitmask, a.sheet->width, a.bounds);
    a.loaded = true;
    a.usage = 1;
    return true;
}

namespace {
Alien* ownerOf(const Graphic* sheet) {
    if (!sheet) return nullptr;
    for (Slot& s : slots)
        for (Alien& a : s.aliens)
            if (a.loaded && a.sheet == sheet) return &a;
    return nullptr;
}
}  // namespace

void HoldAlien(const Graphic* sheet) {
    if (Alien* a = ownerOf(sheet)) a->usage += 200;
}

void ReleaseAlien(const Graphic* sheet) {
    if (Alien* a = ownerOf(sheet)) a->usage = a->usage < 98 ? 5 : a->usage - 98;
}

int aliensBuffered() { return gAliensBuffered; }
int levelsFullyBuffered() { return gLevelsFullyBuffered; }

}  // namespace LevelBuffer
