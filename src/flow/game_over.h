#pragma once
// Game over: the bonus count, the GAME OVER or winner screen, the
// hall-of-fame check and the name entry.
#include <cstdint>

#include "game/flow_state.h"  // Game::hiscoreTable
#include "records/hiscore.h"

class Graphic;

namespace GameOver {

// The end-of-game bonuses of one player slot, counted step by step.
struct Bonus {
    int32_t cashLeft;      // credits still to count
    int32_t rankLeft;      // rank steps still to count
    int32_t perfectsLeft;  // perfect bonus levels still to count
    int32_t hitCounted;    // hit-percentage points counted so far
    int32_t hitPercent;    // the percentage to reach, 0..100
    int64_t total;         // bonus points so far
    int64_t cashBonus;
    int64_t perfectBonus;
    int64_t perfectsCounted;
    int64_t rankBonus;
    int64_t rankCounted;
    int64_t hitBonus;
    int64_t hitShown;
};

// One sprite of the GAME OVER zoom.
struct ZoomSprite {
    uint8_t active;
    float alpha, scale, size, x, y;
    Graphic* picture;
    int r, g, b;
};

inline constexpr int kNoTable = 100;
inline constexpr int kNameLength = 30;

// The key query (player slot, LegacyKey number) of the skip and the name
// entry: the skip takes a key of either device (-1), the name entry only
// the keys of the player whose name is asked. Tests replace it.
extern bool (*keyDown)(int player, int key);

// The entries made on a hall of fame that is not this device's own (a
// duel's guest plays on the host's), oldest first: the guest keeps them in
// its own tables when the duel gives those back.
struct MadeEntry {
    int table;
    int row;
    Hiscore::Entry entry;
};
inline constexpr int kMadeMax = 8;
extern MadeEntry borrowedEntries[kMadeMax];
extern int borrowedCount;

extern Bonus bonus[2];
// Pending hall-of-fame positions by player slot; -1 (table kNoTable) for none.
extern int meteorEntryPos[4], meteorPlayer[4];
extern int entryTable[4], entryPos[4], player[4];
extern int entering;  // confirmations so far, -1 at the start
extern int nameSlot;  // the slot whose name is asked

extern int stage;  // 1 bonus count, 2 winner or zoom
extern uint32_t stageSince;
extern uint32_t stageTimeout;
extern bool advance;
extern uint32_t countAt;
extern uint32_t countStep;  // ms until the next count step
extern bool counting;
extern bool hiscoreCheckDue;
extern bool voiceSaid;
extern int tip;
extern ZoomSprite sprites[10];

extern char entryName[kNameLength + 1];
extern int cursor;
extern int keyDelayFrames;  // frames
extern bool autoEnter;
extern bool backspaceLatch;

extern const int64_t kRankBonus[33];
extern const char* const kRankLabels[33];
extern const char* const kWho[4];
extern const char* const kTips[19][2];

void clearPending();     // no entry waits for a name
void begin();            // enters the game-over phase
void newGame();          // a game starts
void update();           // a frame of phase GameOver
void updateNameEntry();  // a frame of phase NameEntry

// One count step for the records of `players` (1 or 2) slots; true while
// something is left.
bool countBonuses(int players);
// Whether the slot's scores enter the hall of fame; notes its positions.
bool checkHiscore(int slot);
void insertEntry(int table, int position, int slot, int64_t score);

void ScreenBlank();
void ScreenBonuses();
void ScreenWinner();
void ScreenGameOverZoom();
void ScreenNameEntry();

}  // namespace GameOver

namespace NameMemory {

// The last name typed for player slots 0..3, kept for the run.
void remember(int slot, const char* name);
int recall(int slot, char* buffer);  // copies without a terminator; the length
void forgetAll();                    // tests start without remembered names

}  // namespace NameMemory
