#pragma once
// Player profiles: ten slots of 16592-byte records, one working block open
// at a time. Fields are reached by key (0xA913C0 + offset).
#include <cstdint>

#include "resources/byte_field.h"

namespace Profiles {

inline constexpr uint32_t kBase = 0xA913C0;
inline constexpr int kSize = 16592;
inline constexpr int kSlots = 10;

struct Block {
    static constexpr uint32_t name               = kBase + 0x007;   // char[30]
    static constexpr uint32_t password           = kBase + 0x025;   // char[15]
    static constexpr uint32_t createdAt          = kBase + 0x036;   // 8 x uint16
    static constexpr uint32_t fastestWaveTime    = kBase + 0x048;   // int64
    static constexpr uint32_t fastestStormTime   = kBase + 0x050;   // int64
    static constexpr uint32_t bestScore          = kBase + 0x058;   // int64
    static constexpr uint32_t bestStormScore     = kBase + 0x060;   // int64
    static constexpr uint32_t bestTrialScore     = kBase + 0x068;   // int64
    static constexpr uint32_t mostMoney          = kBase + 0x070;   // double
    static constexpr uint32_t bestRank           = kBase + 0x078;
    static constexpr uint32_t highestLevel       = kBase + 0x07C;
    static constexpr uint32_t levelsPlayed       = kBase + 0x080;
    static constexpr uint32_t gamesPlayed        = kBase + 0x084;
    static constexpr uint32_t playTime           = kBase + 0x088;   // int64
    static constexpr uint32_t secretFound        = kBase + 0x090;   // 50 bytes
    static constexpr uint32_t secretsTotal       = kBase + 0x0C4;
    static constexpr uint32_t shotsFired         = kBase + 0x0C8;
    static constexpr uint32_t shotsHit           = kBase + 0x0CC;
    static constexpr uint32_t mostSecretsInGame  = kBase + 0x0D0;
    static constexpr uint32_t bonusLevels        = kBase + 0x0D4;
    static constexpr uint32_t perfectBonusLevels = kBase + 0x0D8;
    static constexpr uint32_t medals             = kBase + 0x0E0;
    static constexpr uint32_t bestHitPercent     = kBase + 0x0E4;
    static constexpr uint32_t voicePack          = kBase + 0x0E8;
    static constexpr uint32_t version            = kBase + 0x0EC;
    static constexpr uint32_t planetStage        = kBase + 0x0F0;
    static constexpr uint32_t rankLimit          = kBase + 0x0F8;
    static constexpr uint32_t medalSequence      = kBase + 0x0FC;
    static constexpr uint32_t savesLeft          = kBase + 0x100;
    static constexpr uint32_t level100Score      = kBase + 0x108;   // int64
    static constexpr uint32_t easy               = kBase + 0x11C;   // u8
    static constexpr uint32_t settingsCopy       = kBase + 0x1510;  // 1592 bytes
    static constexpr uint32_t recentMedals       = kBase + 0x1B48;  // 6 x int16
    static constexpr uint32_t recentMedalCount   = kBase + 0x1B54;  // int16
    static constexpr uint32_t tenthLuckCard      = kBase + 0x3B56;  // u8
    static constexpr uint32_t statsHidden        = kBase + 0x3B64;
    static constexpr uint32_t id                 = kBase + 0x3BB8;  // int64
    static constexpr uint32_t loadedSaveIds      = kBase + 0x3C08;  // 50 x int64
    static constexpr uint32_t pendingSaveId      = kBase + 0x40B8;  // int64
};

extern int current;           // logged-in slot, -1 when none

void loadAll();
void open(int slot);
void close();
void store(int slot);
void save(int slot);
void storeSettings(int slot);
uint8_t& byteAt(uint32_t key);
FieldRef<int32_t> intAt(uint32_t key);
FieldRef<int64_t> int64At(uint32_t key);
int64_t idOf(int slot);
bool isEasy(int slot);
const char* nameOf(int slot);
int64_t makeId();

}  // namespace Profiles
