// The user manual beside the data folder: a plain text with underlined
// section titles and headings, as the in-game viewer reads it.
#include "devdata.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/config_input.h"
#include "resources/settings.h"

namespace DevData {

namespace {

// The template that manualText() fills in. Each word in braces is a token matched letter by letter
// there, so a new token needs its own replaceAll() call or it reaches the reader as written. The
// raw literal keeps every blank and line break. It ends at the first closing bracket followed
// directly by a double quote, so that pair must not occur inside the text.
const char* const kManual = R"(KORVANTH - USER MANUAL
======================

Version 1.34 (native version 1.35 in development)
Korvanth website: https://korvanth.example

Welcome, pilot. Korvanth is an arcade space shooter: the aliens fly in along
their paths, take up their formation and dive at your ship. Clear the wave,
collect what they drop, spend your credits in the shop and rise through the
ranks of the fleet. This manual tells you what you need to know; the rest you
will find out there.


Installing the game:
====================
Unpack the archive into a folder of your choice and start the program in it.
The game keeps its settings, profiles and hall of fame in your own user folder,
so several people can share one computer.


The mission
===========
Guide your ship through waves of alien attackers. Shoot and destroy all
enemies, look out for kamikaze attackers and meteor storms. Get extra weapons
for a better ship and a higher score. Look out for enemy secrets and try to
find all the hidden bonuses.

Your ship
---------
Your ship moves left and right along the bottom of the screen. It starts with
a single laser and three lives. Every 50,000 points gives you one more life,
up to a maximum of nine.

    Fire ({fire}) shoots the main weapon.
    Rocket ({rocket}) launches a homing rocket when you have one.
    {left} and {right} steer the ship. With mouse control on, the ship
    follows the pointer instead.


Controls
========
All keys can be changed on the input configuration screen (F9 on the title),
for the keyboard, two joysticks or a gamepad. The help pages of the title list
every key with its current setting. Out of the box the keys are:

{table}

Keys on the title
-----------------
F1 starts a one player game, F2 a game for two players taking turns and F3 a
game for two players at once. F4 opens the network duel against a second
computer, F5 starts the three minute time trial. The keys 1, 2, 3 and 4 choose
the difficulty: easy, normal, hard or ace. A opens the player profiles, H the
hall of fame, F6 the jukebox and Esc asks whether to quit.

Keys during play
----------------
{pause} pauses the game, Esc asks whether to quit and {profile} shows your
profile. F7 saves a screenshot into your pictures folder. M changes the music
mode, + and - on the number pad set the music volume, Page Up and Page Down
the sound effects.


Bonuses and weapons
===================
Shot-down aliens sometimes leave a capsule behind. Fly through it to collect it.

  * Extra life: one more ship in reserve.
  * Extra bullet: one more shot on the screen at the same time.
  * Extra speed: your ship moves faster, up to eight steps.
  * Shield: a few seconds in which nothing can hurt you.
  * Weapons: the double laser, the spread gun, the plasma cannon and the wave beam.
  * Alien scoop: pulls every capsule on the screen towards your ship.
  * Smart bomb: destroys every alien on the screen at once.
  * Multiply score: doubles or triples every point for a while.
  * Meteor storm: takes you to the meteor storm bonus stage.

Coins
-----
The coins that money ships leave are worth 10, 50, 100 or 200 credits. Spend
them in the shop between the levels: it opens when you hold 50 credits or more.


Bonus stages
============
Three bonus stages break up the campaign. In the memory station you turn cards
two at a time and keep the pairs you find. In the meteor storm you steer through
falling rocks and shoot the glowing crystals. In the gem drop you catch the
gems as they rain down. A perfect bonus stage pays a large bonus.


Player profiles
===============
A profile keeps your statistics, records and medals, the locks you have opened
and your own settings, and it lets you save a game at the shop. Up to ten
people can keep a profile on one computer.

Creating a profile
------------------
Open USER PROFILES on the menu bar (or press A on the title) and choose NEW.
Type your name and, if you like, a password; Tab moves to the next field. Then
choose NORMAL PROFILE or EASY PROFILE. The new profile is not in use yet: choose
USE PROFILE beside its name in the list to open it.

Password
--------
Each time you open a profile the game asks for its password; a profile without
one opens with an empty field. A wrong password empties the field and you can
try again. The password itself is never stored, only a sealed fingerprint of
it. CHANGE PASSWORD in the profile window asks for the old password and then
for the new one.

Easy profile
------------
An easy profile always plays on the easy difficulty. It keeps some high ranks
and some other features closed, and the game warns you before it makes one. A
normal profile plays normal, hard or ace.

Default profile
---------------
SET AS DEFAULT in the profile window makes the profile the one the game opens
at start: it asks for its password at once. The default profile has a star in
the list. CLEAR AS DEFAULT takes it back; CANCEL at the start opens no profile.

Backup and restore
------------------
BACKUP in the profile window copies the profile into the folder backup in your
user folder. RESTORE puts that copy back after a warning: what was recorded
and opened since the backup is lost. Only a backup of the same profile is taken
back; another profile's backup is refused with a match error.

The profile window
------------------
The window opens after every login and shows your progress. {profile} opens and
closes it on the title and during a one player game. CLOSE PROFILE logs you out.


Saving and resuming a game
==========================
With a profile open you can save the game in the shop between levels. The
strip at the bottom of the shop shows how many saves are left.

    F1   saves the game and ends the program.
    F2   saves the game and goes back to the title.

Every new game starts with five saves; in a one player game every 250th level
gives one back, up to five. A game played with the debug keys cannot be saved.

To go on, open your profile again with USE PROFILE. The profile window then
shows only CLOSE: choose it and the game goes on in the shop where you left it.
A saved game is taken up once: the save is used up when it is loaded, and a
new save replaces an older one that was never taken up.


Ranks
=====
You start as an ensign. Six rank markers earn you a promotion when you leave the
shop, and the fleet holds a small ceremony in your honour. Bronze, silver and
gold stars follow the admiral's rank for the few who get that far.

Ensign, lieutenant, commander, captain, admiral [and more].


The hall of fame
================
The best twenty games of each difficulty, of the meteor storm and of the time
trial are kept in the hall of fame. Press up or down on its page to change the
table, and hold the left mouse button over a score to see when it was made,
how many shots were fired and how long the game lasted. From the hall-of-fame
page you can also send your best score to the online hall of fame.


Known issues:
=============
On some laptops the screen goes dark for a moment when you switch to full
screen. Switch back with W on the title.


Tips and tricks
===============
** TIPS **
- Keep moving. The aliens aim where you are, not where you will be.
- Save your smart bombs for the boss levels.
- The kamikaze attackers turn red just before they dive.
- Money ships fly away after a while: shoot them first.

Q&A (1/2)
---------
Q: Can two players play on one keyboard?
A: Yes. Player two uses the keys shown on the input configuration screen.

Q&A (2/2)
---------
Q: Where are my scores kept?
A: In your user folder; the game takes over the scores of earlier versions.


Version history:
================
v1.34  The gem drop bonus stage, time trial and voice packs.
v1.33  Profiles with passwords, statistics and medals.
v1.32  The meteor storm and the memory station.


Contact
=======
Write to us at team@korvanth.example or visit https://korvanth.example/forum.php
The old pages at www.korvanth-arcade.example are no longer kept up to date.
The team reads every letter: write to team at korvanth dot example.
The forum on the game's web site has news, new wave packs and other pilots.
The about page on the title shows the team: click a name to see a card.

Have fun.....
)";

// The functions of the input configuration screen, in its order.
struct Binding {
    // Printed in a column 16 wide. The longest label now, "Profile info", has 12 characters and
    // leaves four blanks before the key.
    const char* label;
    // The position of player one's key in the settings; keyName() reads player two's 4 further on.
    uint32_t field;
};
// Each entry becomes one row of the manual's table, in this order. A field listed here needs
// player two's value 4 behind it, because keyTable() reads both.
constexpr Binding kBindings[] = {
    {"Move left", Settings::keyLeft},   {"Move right", Settings::keyRight},
    {"Move up", Settings::keyUp},       {"Move down", Settings::keyDown},
    {"Fire weapon", Settings::keyFire}, {"Fire rocket", Settings::keyRocket},
    {"Pause game", Settings::keyPause}, {"Profile info", Settings::keyProfile},
};

// The key the game binds by default, named as the input configuration
// screen names it.
std::string keyName(uint32_t field, int player) {
    // Player 0 reads at the field itself and player 1 at field + 4. The stored number is turned
    // into text by the input code, so the manual and the game use the same names. The result
    // depends on the settings at the moment of the call.
    std::string name = InputBindingName(0, Settings::getInt(field + 4 * uint32_t(player)));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Blanks at the end are gone by now, so a name fits inside a sentence, as in "Fire ({fire})
    // shoots". The test for an empty string lets a name of nothing but blanks shrink to an empty
    // one without calling back() on it.
    return name;
}

// Fills the text with blanks up to the width, but adds at least one even when the text is already
// that long. "Move left" has 9 characters and gets 7 blanks at width 16; a text of 16 characters
// becomes 17 long. Neighbouring columns therefore stay apart, though an overlong entry pushes the
// rest of its row to the right.
std::string padded(std::string text, size_t width) {
    // The new size is at least one more than the old one, so resize() never cuts the text off.
    text.resize(std::max(width, text.size() + 1), ' ');
    return text;
}

// Builds the rows from the settings as they are now, so manualText() has to load the defaults
// first. The last column is not padded, which keeps the rows free of blanks added at their ends.
std::string keyTable() {
    // The empty first cell holds the place of the labels. Counted from 0, "Player one" starts at
    // column 20 and "Player two" at 36, like the keys below them as long as no entry fills its 16
    // columns.
    std::string table = "    " + padded("", 16) + padded("Player one", 16) + "Player two\n";
    for (const Binding& b : kBindings)
        table += "    " + padded(b.label, 16) + padded(keyName(b.field, 0), 16) +
                 keyName(b.field, 1) + "\n";
    // Takes off the last row's line break, since the template has its own behind {table}. The
    // heading line is there even without bindings, so the string is not empty here.
    table.pop_back();
    return table;
}

// Changes the text in place, and a token that does not occur leaves it as it was. The token must
// not be empty: find() would then match at every position and the loop would not end.
void replaceAll(std::string& text, const std::string& token, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains its own token is
    // not expanded again. A token found at 10 and replaced by one character continues at 11.
    for (size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + with.size()))
        text.replace(at, token.size(), with);
}

}  // namespace

// Borrows the program's shared settings for a while: it copies them, loads the defaults, fills in
// the template and copies the old bytes back. Nothing else may read or change the settings
// meanwhile, and a new early return before the last copy would leave the defaults in force.
std::string manualText() {
    // The keys come from the settings' own defaults, so the manual names
    // what a new player's game binds.
    std::vector<uint8_t> kept(Settings::raw(), Settings::raw() + Settings::kSize);
    // Has to come after the copy above and before the first keyName() call. Otherwise the user's
    // bytes are lost, or the manual shows the user's own keys.
    Settings::setDefaults();
    // Works on a fresh copy, so the template keeps its tokens for the next call.
    std::string text = kManual;
    // The closing brace keeps one token from matching inside another, so these calls can change
    // places among themselves, provided no key name contains a token.
    replaceAll(text, "{table}", keyTable());
    // The running text names player one's keys only; player two's appear in the table alone.
    replaceAll(text, "{fire}", keyName(Settings::keyFire, 0));
    replaceAll(text, "{rocket}", keyName(Settings::keyRocket, 0));
    replaceAll(text, "{left}", keyName(Settings::keyLeft, 0));
    replaceAll(text, "{right}", keyName(Settings::keyRight, 0));
    replaceAll(text, "{pause}", keyName(Settings::keyPause, 0));
    // This token stands in two places, in the section on keys during play and in the one on the
    // profile window, and both are filled by this one call.
    replaceAll(text, "{profile}", keyName(Settings::keyProfile, 0));
    // Restores all kSize bytes, not just the keys, because the defaults may have touched any
    // setting. No keyName() call may follow it.
    std::copy(kept.begin(), kept.end(), Settings::raw());
    return text;
}

// Returns what writeFile() reports. The settings are already restored when the writing starts, so
// a failed write does not affect them. The version in the file name is typed by hand and has to be
// kept in step with the one at the top of the template.
bool writeManual(const std::string& root) {
    const std::string text = manualText();
    // The range covers the characters without a terminating zero, and line breaks are passed on as
    // single line feeds.
    return writeFile(root + "/korvanth_manual_v1.34_eng.txt",
                     std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace DevData
