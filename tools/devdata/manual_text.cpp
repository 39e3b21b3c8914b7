// The user manual beside the data folder: a plain text with underlined
// section titles and headings, as the in-game viewer reads it.
#include "devdata.h"

#include <string>

namespace DevData {

namespace {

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

    Fire (left Ctrl)      shoots the main weapon; hold it down for rapid fire.
    Rocket (left Alt)     launches a homing rocket when you have one.
    Cursor left/right     steer the ship. With mouse control on, the ship
                          follows the pointer instead.


Controls
========
All keys can be changed on the input configuration screen (F9), for the
keyboard, two joysticks or a gamepad. The help pages of the title list every
key with its current setting.

Keys on the title
-----------------
F1 starts a one player game, F2 a game for two players taking turns and F3 a
duel where both ships fight at once. F5 starts the three minute time trial.
The keys 1, 2, 3 and 4 choose the difficulty: easy, normal, hard or ace.

Keys during play
----------------
P pauses the game, Esc asks whether to quit. F7 saves a screenshot into your
pictures folder. M changes the music mode and + and - set its volume.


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
screen. Switch back with W.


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

Have fun.....
)";

}  // namespace

bool writeManual(const std::string& root) {
    const std::string text = kManual;
    return writeFile(root + "/korvanth_manual_v1.34_eng.txt", std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace DevData
