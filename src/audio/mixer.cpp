#include "audio/mixer.h"

namespace Audio {

bool init() { return false; }
void shutdown() {}
int loadSample(const std::string&, int) { return -1; }
void releaseSample(int) {}
int sampleLengthMs(int) { return 0; }
int playSample(int, float, int, float) { return -1; }
int playLooped(int, float, int, float) { return 0; }
void slideVolume(int, float, int) {}
void slideFrequency(int, int, int) {}
void stopChannel(int) {}
bool playFile(const std::string&) { return false; }
bool playModule(const std::string&) { return false; }
bool playModuleData(const uint8_t*, size_t, const std::string&) { return false; }
bool playStream(const std::string&) { return false; }
void stopMusic() {}
void stopAll() {}
int64_t musicLengthMs() { return 0; }
int64_t musicPosition() { return -1; }
void setMusicPosition(int64_t) {}
void setMusicVolume(float) {}
void pauseAll() {}
void resumeAll() {}
void setSilent(bool) {}
bool hasDevice() { return false; }

}  // namespace Audio
