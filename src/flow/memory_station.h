#pragma once
// The memory station bonus stage: a board of face-down cards, 4 x 4 growing
// to 8 x 8, dealt from a weighted deck; pairs pay their effect, a time limit
// runs and can be burnt for points, and a cleared board pays a growing bonus.
#include <cstdint>

namespace Specials {

// One board cell.
struct Card {
    int32_t present;  // on the board; 0 once its pair (or the single card) was taken
    int32_t faceDown;
    int32_t x, y;  // top-left on the screen
    int32_t type;  // 0..38; 0 a blank
};

inline constexpr int kBoardMax = 8;  // columns and rows at most
inline constexpr int kBoardMin = 4;  // a new game's board
inline constexpr int kDeckSize = 35;
inline constexpr int kDeckWeightSum = 3805;

// The deck of the deal: card types and their weights, in the same order.
extern const int kCardTypes[kDeckSize];
extern const int kCardWeights[kDeckSize];

// Starts the stage for Game::current.
void startMemoryStation();
// One frame of phase MemoryStation; true while the stage draws its own
// screen, false once it ended this frame or the phase changed.
bool memoryFrame();
void memoryScreen();
// Moves the stage's running clocks on by a paused time (ms).
void shiftMemoryClocks(uint32_t delta);

// The stage's state, as the frame and the screen share it. Times are
// Game::now ms compared unsigned; 0 means not running.
struct MemoryState {
    Card board[kBoardMax][kBoardMax];  // [column][row]
    int boardX, boardY;                // top-left of the board
    int columns, rows;                 // the board in use, inside kBoardMax
    int cursorCol, cursorRow;
    int hoverCol, hoverRow;  // the cell the mouse pointed at last
    int cursorFrame;         // 0..5
    uint32_t cursorFrameAt;
    uint32_t timeUp;
    uint32_t tickAt;
    uint32_t killTimeAt;  // earliest burn of the next second
    uint32_t introUntil;
    bool intro;
    bool cleared;
    uint32_t clearedUntil;
    bool ending;
    uint32_t showUntil;  // end of the show of turned cards
    int turned;          // card type due when the show ends, -1 none
    int countdown;       // 11 idle, else the last number said
    bool latchLeft, latchRight, latchUp, latchDown;
    bool extraPlaced;  // the rare extra card came during this start
};
MemoryState& memoryState();

// Where the stage's voices go; tests record the names instead.
using VoiceWatch = void (*)(const char* name);
void setMemoryVoiceWatch(VoiceWatch watch);

}  // namespace Specials
