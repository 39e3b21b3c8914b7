#pragma once
// The network duel's menus and connection flow: the duel menu with the list
// of open games, the code entry, the waiting dialog and the end message; the
// per-frame logic that takes a connection from hosting or joining to the
// handshake; and the end of a duel in any stage (finish, declared with the
// duel's shared state), which gives a guest its own settings and hall of
// fame back. Game thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace NetDuel {

// Which duel dialog is up.
namespace Screen {
inline constexpr int None = 0;
inline constexpr int Menu = 1;
inline constexpr int CodeEntry = 2;
inline constexpr int Hosting = 3;     // waiting for a second player
inline constexpr int Connecting = 4;  // joining
inline constexpr int Message = 5;     // end or error text with OK
}  // namespace Screen

// The dialog button ids of the duel: 32512..32535.
namespace MenuButton {
inline constexpr int First = 32512;
inline constexpr int HostPrivate = 32512;
inline constexpr int JoinWithCode = 32513;
inline constexpr int Cancel = 32514;
inline constexpr int Join = 32515;
inline constexpr int Ok = 32516;
inline constexpr int HostPublic = 32517;
inline constexpr int Listed = 32528;  // + row 0..4
inline constexpr int Last = 32535;
}  // namespace MenuButton

inline constexpr int kListedMax = 5;
inline constexpr uint32_t kListRefreshMs = 1500;

void openMenu();                  // the title's NETWORK DUEL
bool handleDialogButton(int id);  // true for every id of the duel's range
void menuFrame();                 // once per title frame

// One line of the game list: code "|" name, and "|P" for a public game.
struct ListedGame {
    std::string code;
    std::string name;
    bool isPublic;
};
std::vector<ListedGame> listedGames(const std::string& list);  // the first five
std::string joinLabel(const ListedGame& game);
std::string ownName();  // the logged-in profile's name, else "PC"

int screen();
int menuDialog();  // -1 when none

// What the menus ask of the link beyond the lockstep's calls; tests put a
// fake in place. Null members keep the defaults.
struct MenuCalls {
    void (*host)(const std::string& name, bool isPublic);
    void (*join)(const std::string& code);
    std::string (*text)(int which);
    void (*close)();
    void (*chatName)(const std::string& name);
};
void setMenuCalls(const MenuCalls* replacement);  // nullptr restores the defaults

void resetMenu();  // program-start values (tests)

}  // namespace NetDuel
