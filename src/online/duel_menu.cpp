/*
 * Shows the network duel's dialogs and carries a connection from a button click to the running
 * lockstep, and out again at the end. Clicks enter through handleDialogButton, which starts
 * hosting or joining and so moves duelStage on; menuFrame then watches the link, begins the
 * handshake once it opens and polls until the duel runs. gScreen and gDialog describe the dialog
 * on show, while duelStage, shared with the lockstep, tells how far the connection is. finish ends
 * any stage: the Quit goes out, the link closes, a guest gets its own data back and the title
 * returns.
 */
#include "online/duel_menu.h"

#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "dialog/dialogs.h"
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "frontend/title_controller.h"
#include "game/game.h"
#include "online/duel_chat.h"
#include "online/duel_check.h"
#include "online/net_duel_state.h"
#include "online/net_link.h"
#include "platform/log_text.h"
#include "platform/platform.h"
#include "records/hiscore.h"
#include "records/profiles.h"
#include "resources/settings.h"

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <cstring>

namespace NetDuel {

namespace {

int gScreen = Screen::None;
int gDialog = -1;
bool gPublic = false;
std::string gOwnName;
// The raw list text last drawn: menuFrame compares it with the fresh one, so an unchanged list
// does not rebuild the dialog.
std::string gListShown;
// The codes behind the JOIN buttons on show, by row, so that a click joins the game that was drawn
// there.
std::vector<std::string> gListCodes;
uint32_t gListAt = 0;

constexpr size_t kTextMax = 2047;
constexpr int kDialogWidth = 550;

MenuCalls defaultCalls() {
    return {NetLink::host, NetLink::join, NetLink::text, NetLink::close, NetLink::chatName};
}
MenuCalls gCalls = defaultCalls();

// A game list longer than kTextMax is cut, possibly in the middle of its last line.
std::string jsString(int which) {
    std::string text = gCalls.text(which);
    if (text.size() > kTextMax) text.resize(kTextMax);
    return text;
}

// A kept dialog number does not prove that its dialog is still there, so the slot has to exist, be
// open and be active.
bool dialogUp(int dialog) {
    const Dialogs::Dialog* d = Dialogs::slot(dialog);
    return d && d->open && d->active;
}

void closeDuelDialog() {
    if (gDialog >= 0) DialogClose(gDialog);
    gDialog = -1;
    gScreen = Screen::None;
}

int create(int top, int height) {
    return DialogCreate(Dialogs::kCentred, top, kDialogWidth, height, Dialogs::Style::Sliding);
}

// Draws from gListShown, which must be up to date before the call. Each game adds 20 to the
// height: two games give 260, with rows at 115 and 135 and the button lines at 175 and 200.
void showMenu(bool refresh) {
    const std::vector<ListedGame> games = listedGames(gListShown);
    const int n = int(games.size());
    const int height = 220 + 20 * n;
    // A refresh refills the open dialog and gDialog keeps its number; if that dialog has gone, a
    // new one is made.
    if (refresh && gScreen == Screen::Menu && dialogUp(gDialog)) {
        DialogRefill(gDialog, height);
    } else {
        closeDuelDialog();
        gDialog = create(150, height);
    }
    const int d = gDialog;
    DialogAddText(Dialogs::kCentred, 20, d, "NETWORK DUEL", 9);
    DialogAddText(Dialogs::kCentred, 45, d,
                  "A DUEL WITH A SECOND DEVICE: PHONE, TABLET OR COMPUTER", 11);
    DialogAddText(Dialogs::kCentred, 60, d, "HOST: THIS DEVICE IS PLAYER ONE AND RUNS THE MENUS",
                  11);
    DialogAddText(Dialogs::kCentred, 75, d,
                  "JOIN: PICK A GAME BELOW OR TYPE THE CODE THE HOST SHOWS", 11);
    DialogAddText(Dialogs::kCentred, 90, d,
                  "PUBLIC: LISTED FOR EVERYONE - PRIVATE: THIS NETWORK OR THE CODE", 11);
    gListCodes.clear();
    if (n == 0) DialogAddText(Dialogs::kCentred, 115, d, "NO GAME IS WAITING", 10);
    for (int i = 0; i < n; ++i) {
        DialogAddButton(Dialogs::kCentred, 115 + 20 * i, d, MenuButton::Listed + i,
                        joinLabel(games[i]).c_str(), Dialogs::ButtonStyle::Green);
        // Added in the order of the button ids, so that id - Listed is the index of the code.
        gListCodes.push_back(games[i].code);
    }
    // The line NO GAME IS WAITING takes one row, so none and one game both put r at 135.
    const int r = 115 + 20 * std::max(n, 1);
    DialogAddButton(63, r + 20, d, MenuButton::HostPrivate, " HOST A PRIVATE GAME ",
                    Dialogs::ButtonStyle::Green);
    DialogAddButton(310, r + 20, d, MenuButton::HostPublic, " HOST A PUBLIC GAME ",
                    Dialogs::ButtonStyle::Green);
    DialogAddButton(83, r + 45, d, MenuButton::JoinWithCode, " JOIN WITH CODE ",
                    Dialogs::ButtonStyle::Green);
    DialogAddButton(358, r + 45, d, MenuButton::Cancel, " CANCEL ", Dialogs::ButtonStyle::Orange);
    DialogSetDefaultButton(d, MenuButton::Cancel);
    gScreen = Screen::Menu;
}

void showCodeEntry() {
    closeDuelDialog();
    const int d = gDialog = create(220, 140);
    DialogAddText(Dialogs::kCentred, 20, d, "JOIN WITH CODE", 9);
    DialogAddText(Dialogs::kCentred, 50, d, "TYPE THE FOUR DIGITS THE HOST SHOWS", 11);
    DialogAddInput(259, 75, d, 4, false, 7, true);
    DialogAddButton(20, 110, d, MenuButton::Join, " JOIN ", Dialogs::ButtonStyle::Green);
    DialogAddButton(450, 110, d, MenuButton::Cancel, " CANCEL ", Dialogs::ButtonStyle::Orange);
    DialogSetDefaultButton(d, MenuButton::Join);
    gScreen = Screen::CodeEntry;
}

// menuFrame replaces these texts by their index: 0 is the title, 1 the state, 2 the code and 3 the
// hint. An empty text therefore still has to be added, and a new one in between would shift the
// others.
void showWaiting(bool hosting) {
    closeDuelDialog();
    const int d = gDialog = create(220, 155);
    DialogAddText(Dialogs::kCentred, 20, d, "NETWORK DUEL", 9);
    DialogAddText(Dialogs::kCentred, 50, d,
                  hosting ? "WAITING FOR A SECOND PLAYER" : "CONNECTING...", 11);
    DialogAddText(Dialogs::kCentred, 70, d, hosting ? "PREPARING..." : "", 11);
    DialogAddText(Dialogs::kCentred, 100, d, "", 10);
    DialogAddButton(Dialogs::kCentred, 125, d, MenuButton::Cancel, " CANCEL ",
                    Dialogs::ButtonStyle::Orange);
    DialogSetDefaultButton(d, MenuButton::Cancel);
    gScreen = hosting ? Screen::Hosting : Screen::Connecting;
}

void showMessage(const char* message) {
    closeDuelDialog();
    const int d = gDialog = create(220, 130);
    DialogAddText(Dialogs::kCentred, 20, d, "NETWORK DUEL", 9);
    DialogAddText(Dialogs::kCentred, 50, d, message, 11);
    if (!detail.empty()) DialogAddText(Dialogs::kCentred, 65, d, detail.c_str(), 11);
    DialogAddButton(Dialogs::kCentred, 95, d, MenuButton::Ok, " OK ", Dialogs::ButtonStyle::Orange);
    DialogSetDefaultButton(d, MenuButton::Ok);
    gScreen = Screen::Message;
}

void host(bool isPublic) {
    // The role decides the handshake: the device with isGuest false sends the Pings and, after the
    // fifth Pong, the Start.
    isGuest = false;
    duelStage = Stage::Hosting;
    gPublic = isPublic;
    link().listen(false);
    gOwnName = ownName();
    gCalls.host(gOwnName, gPublic);
    showWaiting(true);
}

void join(const std::string& code) {
    // Kept until the link opens, when menuFrame hands it to the chat.
    gOwnName = ownName();
    isGuest = true;
    duelStage = Stage::Joining;
    link().listen(false);
    gCalls.join(code);
    showWaiting(false);
}

// Serves both CANCEL and OK. From the code entry it goes back to the menu and leaves the link
// listening; elsewhere it ends a connection under way, while under an end message the stage is
// already Idle and only the dialog closes.
void cancel() {
    PlayDialogClose();
    if (gScreen == Screen::CodeEntry) {
        showMenu(false);
        return;
    }
    if (duelStage != Stage::Idle) finish(nullptr, false);
    link().listen(false);
    closeDuelDialog();
}

// Acts only while no duel is set up. "host" and "host-public" take the same path as a click, and
// "join:1234" joins with the code 1234.
void testRequest() {
    const std::string t = jsString(5);
    if (duelStage != Stage::Idle || t.empty()) return;
    DialogCloseAll();
    gDialog = -1;
    gScreen = Screen::None;
    if (t == "host-public")
        handleDialogButton(MenuButton::HostPublic);
    else if (t == "host")
        handleDialogButton(MenuButton::HostPrivate);
    else if (t.rfind("join:", 0) == 0)
        join(t.substr(5));
}

// The area of a table's level records: those of its best game.
int recordsArea(int table) {
    if (table == Hiscore::TimeTrial) return 4;
    // -1 stands for a table without level records; keepDuelEntries then copies none.
    return table >= Hiscore::Easy && table <= Hiscore::Ace ? table : -1;
}

// The entries the duel's name entry made go into the guest's own tables, as
// they went into the host's (a new best with its game's level records), so
// that neither player's entry is lost on either device. The host alone
// sends them to the online hall of fame: the guest's copies carry no tag.
void keepDuelEntries() {
    struct Kept {
        GameOver::MadeEntry made;
        std::vector<uint8_t> records;
    };
    // Collected before Hiscore::load below replaces the host's tables, where the level records of
    // these entries still lie.
    std::vector<Kept> kept;
    for (int i = 0; i < std::min(GameOver::borrowedCount, GameOver::kMadeMax); ++i) {
        Kept k{GameOver::borrowedEntries[i], {}};
        const int area = recordsArea(k.made.table);
        if (k.made.row == 0 && area >= 0)
            k.records.assign(Hiscore::records(area),
                             Hiscore::records(area) + Hiscore::kRecordsSize);
        kept.push_back(std::move(k));
    }
    GameOver::borrowedCount = 0;
    Hiscore::load();
    if (kept.empty()) return;
    for (Kept& k : kept) {
        k.made.entry.tag = 0;
        // The row in the guest's own table can differ from the one in the host's. An entry that
        // was third there and comes first here has no records with it, so the level records
        // already in this table stay.
        const int row = Hiscore::insert(k.made.table, k.made.entry);
        if (row == 0 && !k.records.empty())
            std::memcpy(Hiscore::records(recordsArea(k.made.table)), k.records.data(),
                        Hiscore::kRecordsSize);
    }
    SDL_Log("network duel: the guest keeps the duel's %d hall-of-fame entries", int(kept.size()));
    Hiscore::save();
}

// The guest's own settings block and hall of fame come back; whatever the
// duel game did to the host's copies is never saved here but the entries
// its name entry made.
void giveBackOwnSettings() {
    if (!isGuest) return;
    // Read before the flags are cleared below, as it tells whether the host's data was installed.
    const bool hallFrozen = Hiscore::frozen;
    if (!ownSettings.empty()) {
        std::memcpy(Settings::raw(), ownSettings.data(),
                    std::min(ownSettings.size(), size_t(Settings::kSize)));
        ownSettings.clear();
    }
    // receiveStart freezes both when it installs the host's block. A guest turned away before that
    // has nothing to reload or apply.
    const bool restored = hallFrozen || Settings::frozen;
    Settings::frozen = false;
    Hiscore::frozen = false;
    if (restored) {
        keepDuelEntries();
        // Volumes, stars, border colour and voices are set from the block, so they have to be
        // applied again once it is the guest's own.
        applySettings();
    }
}

}  // namespace

// --- the list ------------------------------------------------------------------

std::vector<ListedGame> listedGames(const std::string& list) {
    // "4821|PC|P" gives code 4821, name PC, public; without the last field the game is private. A
    // line with no bar is skipped and does not count towards kListedMax.
    std::vector<ListedGame> games;
    size_t at = 0;
    while (at <= list.size() && int(games.size()) < kListedMax) {
        size_t end = list.find('\n', at);
        if (end == std::string::npos) end = list.size();
        const std::string line = list.substr(at, end - at);
        // One past the line break; after the last line this is beyond the size and ends the loop.
        at = end + 1;
        const size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        const std::string rest = line.substr(bar + 1);
        const size_t second = rest.find('|');
        ListedGame game{line.substr(0, bar), rest.substr(0, second), false};
        game.isPublic = second != std::string::npos && rest.substr(second + 1) == "P";
        games.push_back(game);
    }
    return games;
}

// For example " JOIN PC, 4821, PUBLIC ", or " JOIN PC, 4821 " for a private game.
std::string joinLabel(const ListedGame& game) {
    return " JOIN " + game.name + ", " + game.code + (game.isPublic ? ", PUBLIC " : " ");
}

std::string ownName() {
    // Without a profile logged in, the link supplies the name. Trailing blanks go in both cases,
    // so a name of blanks alone comes out empty.
    std::string name = ProfileSlot::current == -1
                           ? gCalls.text(4)
                           : std::string(Profiles::nameOf(ProfileSlot::current));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// --- the menus -----------------------------------------------------------------

void openMenu() {
    PlayMenuClick();
    // The menu opens with no games; with gListAt at 0 the first list is fetched as soon as the
    // clock is past kListRefreshMs.
    gListShown.clear();
    gListAt = 0;
    link().listen(true);
    showMenu(false);
}

// An id outside the range leaves the click untouched for other handlers. One inside is used up
// even when it has no button, such as 32520.
bool handleDialogButton(int id) {
    if (id < MenuButton::First || id > MenuButton::Last) return false;
    Dialogs::clickedButton = -1;
    Dialogs::clickedDialog = -1;
    if (id == MenuButton::Cancel || id == MenuButton::Ok) {
        cancel();
        return true;
    }
    PlayMenuClick();
    if (id == MenuButton::HostPrivate || id == MenuButton::HostPublic) {
        host(id == MenuButton::HostPublic);
    } else if (id == MenuButton::JoinWithCode) {
        showCodeEntry();
    } else if (id == MenuButton::Join) {
        const std::string code = DialogInputText(gDialog, 0);
        // With fewer than four characters no join starts and the code entry stays the current
        // screen.
        if (code.size() == 4) join(code);
    } else if (id >= MenuButton::Listed && id < MenuButton::Listed + kListedMax) {
        const size_t row = size_t(id - MenuButton::Listed);
        // Ids above the rows drawn have no code and do nothing.
        if (row < gListCodes.size()) join(gListCodes[row]);
    }
    return true;
}

void menuFrame() {
    if (duelStage == Stage::Running) return;
    // While a duel is set up the title under it stays idle: its demo would
    // start a game of its own, whose frames leave the handshake unanswered.
    if (duelStage != Stage::Idle) Game::demoAt = Game::now + Title::kDemoAfterMs;
    testRequest();
    const int f = link().state();
    // The time is noted even when the list is unchanged, so the link is asked once per interval
    // and not in each frame.
    if (gScreen == Screen::Menu && clock().ticks() - gListAt > kListRefreshMs) {
        gListAt = clock().ticks();
        const std::string list = jsString(2);
        // While the player types, the new list is not taken over; gListShown stays old, so the
        // next interval finds the difference again.
        if (list != gListShown && !DialogHasInputFocus()) {
            gListShown = list;
            showMenu(true);
        }
    }
    if (duelStage == Stage::Hosting && gScreen == Screen::Hosting) {
        const std::string code = jsString(0);
        if (!code.empty()) {
            DialogSetText(gDialog, 2, ("CODE  " + code).c_str());
            DialogSetText(gDialog, 3,
                          gPublic ? "ANYONE CAN PICK THIS GAME UNDER NETWORK DUEL"
                                  : "OR PICK THIS GAME UNDER NETWORK DUEL ON THE OTHER DEVICE");
        }
    }
    const bool connecting = duelStage == Stage::Hosting || duelStage == Stage::Joining;
    // beginHandshake moves the stage on, so this branch runs once per connection. The poll at its
    // end takes a Hello that is already there in the same frame.
    if (connecting && f == NetLink::State::Open) {
        SDL_Log("network duel: connected as the %s, the handshake begins",
                isGuest ? "guest" : "host");
        beginHandshake();
        if (gScreen == Screen::Hosting || gScreen == Screen::Connecting)
            DialogSetText(gDialog, 1, "CONNECTED - STARTING THE DUEL");
        gCalls.chatName(gOwnName);
        poll();
    } else if ((f == NetLink::State::Lost || f == NetLink::State::Failed) &&
               duelStage != Stage::Idle) {
        // What the other device said before it ended the link comes first:
        // its Hello may refuse this duel for a reason the player should read.
        if (duelStage == Stage::Handshake) poll();
        // The poll may have ended the duel with a message of its own, which the general one must
        // not replace.
        if (duelStage != Stage::Idle) {
            const std::string error = jsString(1);
            finish(error.empty() ? "THE CONNECTION WAS LOST" : error.c_str(), false);
        }
    } else if (duelStage == Stage::Handshake) {
        poll();
    }
}

void finish(const char* message, bool normal) {
    const unsigned frames = duelStage == Stage::Running ? unsigned(duelFrame) : 0u;
    if (duelStage != Stage::Idle) {
        // The message may be the site's or the link's error text.
        if (message)
            SDL_Log("network duel: the duel ended after %u frames: %s", frames,
                    LogText::printable(message).c_str());
        else
            SDL_Log("network duel: the duel ended normally after %u frames", frames);
    }
    showWait(-1);
    clearTrace();
    // Kept because the stage turns Idle below, while later steps still depend on where the duel
    // ended.
    const int s = duelStage;
    if (s == Stage::Running) {
        // Measured against the clock the platform adds the offset to (the
        // frame clock in automated runs, not the network waits' ticks), so
        // that the game clock goes on from the duel's without a jump.
        offset = now() - Platform::localMilliseconds();
        if (!isGuest) recordEnd(message == nullptr);
    }
    // Has to come before the close and before the stage changes: sendQuit names duelFrame only
    // while the stage is Running, and the other device plays up to that frame.
    if (duelStage != Stage::Idle) sendQuit(normal);
    gCalls.close();
    duelStage = Stage::Idle;
    // A start still queued would otherwise make startPending reset the tables and the random state
    // for a duel that is over.
    startQueued = false;
    // Needs isGuest as it was during the duel, so the role is cleared only afterwards.
    giveBackOwnSettings();
    isGuest = false;
    // Before the handshake only a waiting dialog is up, and the title's own game was never
    // replaced.
    const bool played = s == Stage::Handshake || s == Stage::Running;
    if (played) {
        DialogCloseAll();
        gDialog = -1;
    }
    if (chatPanelShown || NetLink::chatShown()) link().chat(false);
    chatPanelShown = false;
    pausedFrames = 0;
    if (played && Game::phase != Game::Phase::Title) Gameplay::ReturnToTitle();
    // After the title took over the duel's game: Space starts the mode this
    // device chose last.
    if (Game::modeBeforeDuel != -1) {
        Game::mode = Game::modeBeforeDuel;
        Game::modeBeforeDuel = -1;
    }
    Music::LoadPlayerList();
    // showMessage adds detail as a second line, so detail is cleared after it.
    if (message) showMessage(message);
    detail.clear();
}

// The lockstep calls this at the common start, so that no menu dialog stays open over the duel's
// first frame.
void forgetMenuDialog() {
    if (gDialog >= 0 && dialogUp(gDialog)) DialogCloseAll();
    gDialog = -1;
    gScreen = Screen::None;
}

// --- reads and seams -------------------------------------------------------------

int screen() { return gScreen; }
int menuDialog() { return gDialog; }

// Starts from the defaults each time, so a member left null never keeps the function of an earlier
// replacement.
void setMenuCalls(const MenuCalls* replacement) {
    const MenuCalls defaults = defaultCalls();
    gCalls = defaults;
    if (!replacement) return;
    if (replacement->host) gCalls.host = replacement->host;
    if (replacement->join) gCalls.join = replacement->join;
    if (replacement->text) gCalls.text = replacement->text;
    if (replacement->close) gCalls.close = replacement->close;
    if (replacement->chatName) gCalls.chatName = replacement->chatName;
}

// Only forgets the state: an open dialog is not closed, and replaced calls stay in place.
void resetMenu() {
    gScreen = Screen::None;
    gDialog = -1;
    gPublic = false;
    gOwnName.clear();
    gListShown.clear();
    gListCodes.clear();
    gListAt = 0;
}

}  // namespace NetDuel
