#pragma once
// Spoken announcements from the chosen voice pack, played one after the
// other through a ten-entry speech queue.
#include <cstdint>

namespace Voices {

inline constexpr int kNameCount = 104;
inline constexpr int kQueueSize = 10;
extern const char* const kNames[kNameCount];

// Releases the current speech samples and loads the chosen pack's.
void load();
bool packExists(int n);
// The pack in use is the logged-in profile's (in its own games: single
// player and the time trial, not the attract demo); else the settings'.
bool packOfProfile();
// The sample id of this exact (case-sensitive) name, -1 when absent.
int sample(const char* name);
// queued 0: only when nothing waits and the last speech and its gap are over;
// queued > 0: appended after what waits.
void say(int sample, int gapMs, int queued);
void update();             // once a frame: plays at most one due announcement
void playNow(int sample);  // past the queue and the voice-messages setting
void clearQueue();

// The queue as it stands (for the tests and the debug display).
int queueLength();
uint32_t queueStartAt(int index);
uint32_t freeAt();

}  // namespace Voices

void SetVoiceVolume(int volume);
