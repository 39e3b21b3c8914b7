// The duel's lockstep: the wire messages, the handshake, the start on both
// devices, the per-frame exchange of inputs and the replicated queries.
#include "online/net_duel.h"
#include "online/net_duel_state.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "content/edition.h"
#include "content/wave_pack.h"
#include "dialog/typing.h"
#include "flow/bonus_stage.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "dialog/dialogs.h"
#include "play/stars.h"
#include "frontend/title_controller.h"
#include "online/duel_chat.h"
#include "online/duel_check.h"
#include "online/net_link.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "platform/sha256.h"
#include "play/attack_patterns.h"
#include "play/effects.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level_buffer.h"
#include "play/mouse_control.h"
#include "play/ship_draw.h"
#include "play/ship_input.h"
#include "play/visitors.h"
#include "records/hiscore.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/hooks.h"

namespace NetDuel {

int duelStage = Stage::Idle;
bool isGuest = false;
bool startQueued = false;
Input localInputs[kRing];
Input remoteInputs[kRing];
Input nowInput;
Input guestMouseInput;
bool guestClicks = false;
uint32_t duelFrame = 0;
int inputDelay = kDefaultDelay;
uint32_t clockBase = 0;
uint64_t clockNs = 0;
uint32_t offset = 0;
uint32_t startRandom[5];
int pings = 0;
uint32_t pingSent = 0;
uint32_t pingBest = kNoPing;
uint32_t pendingRandom[5];
uint32_t pendingBase = 0;
int pendingDelay = kDefaultDelay;
bool pendingStart = false;
std::vector<uint8_t> sentStart;
std::vector<uint8_t> ownSettings;
bool waitShown = false;
bool chatPanelShown = false;
int pausedFrames = 0;
bool chatPlayOn = false;
bool quitPending = false;
bool quitNormal = false;
uint32_t quitFrame = 0;
std::string detail;

namespace {

constexpr int kLinkLost = NetLink::Lost;
constexpr int kLinkFailed = NetLink::Failed;

constexpr const char* kLeftText = "THE OTHER PLAYER LEFT THE DUEL";
constexpr const char* kNoStartText = "THE DUEL COULD NOT START";
constexpr const char* kVersionText =
    "THE OTHER DEVICE RUNS ANOTHER VERSION - UPDATE IT OR RELOAD THE PAGE";
constexpr const char* kOtherGameText = "THE OTHER DEVICE PLAYS ANOTHER EDITION OR OTHER WAVES";
constexpr const char* kGoneText = "THE OTHER PLAYER DID NOT COME BACK - THE DUEL WAS STOPPED";

// The eight bindings the guest sends as buttons, in bit order.
constexpr uint32_t kBindings[] = {Settings::keyLeft,  Settings::keyRight,  Settings::keyUp,
                                  Settings::keyDown,  Settings::keyFire,   Settings::keyRocket,
                                  Settings::keyPause, Settings::keyProfile};
// The four fixed keys, from bit 0x100 on.
constexpr int kFixedKeys[] = {LegacyKey::Escape, LegacyKey::Space, LegacyKey::Return, LegacyKey::P};
constexpr int kPlayOnKey = LegacyKey::P;

constexpr LinkCalls kLinkDefaults = {
    NetLink::send,   NetLink::receive, NetLink::state,  NetLink::wait,       NetLink::listen,
    NetLink::record, NetLink::diag,    NetLink::typing, NetLink::takePlayOn, NetLink::chat};

// The waits for the other device and the link's round trips are network
// time: this machine's clock, also when the game runs on the frame clock.
uint32_t sdlTicks() { return (uint32_t)SDL_GetTicks(); }
uint64_t sdlTicksNs() { return SDL_GetTicksNS(); }
void sdlDelay(uint32_t ms) { SDL_Delay(ms); }
void pumpAndPresent() {
    Platform::processEvents();
    Platform::presentOverlay();
}

constexpr ClockCalls kClockDefaults = {sdlTicks, sdlTicksNs, sdlDelay, pumpAndPresent};

LinkCalls gLink = kLinkDefaults;
ClockCalls gClock = kClockDefaults;

std::vector<uint8_t> gBuffer;         // the receive buffer, made on first use
uint8_t gOwnDigest[kGameDigestSize];  // as this handshake's Hello sent it

template <typename T>
void fill(T& member, T fallback) {
    if (!member) member = fallback;
}

void sendBytes(const std::vector<uint8_t>& bytes) { gLink.send(bytes.data(), (int)bytes.size()); }

void sendKind(uint8_t kind) {
    const uint8_t byte = kind;
    gLink.send(&byte, 1);
}

void sendHello() {
    std::vector<uint8_t> m;
    Writer out(m);
    out.u8(MessageKind::Hello);
    out.u16(kVersionLength);
    out.bytes(kVersion, kVersionLength);
    gameDigest(gOwnDigest);
    out.u16(kGameDigestSize);
    out.bytes(gOwnDigest, kGameDigestSize);
    sendBytes(m);
}

void sendPing() {
    pingSent = gClock.ticks();
    sendKind(MessageKind::Ping);
}

int16_t clampX(int x) { return (int16_t)std::clamp(x, 0, kScreenW - 1); }
int16_t clampY(int y) { return (int16_t)std::clamp(y, 0, kScreenH - 1); }

bool keyBit(const Input& in, int k) { return (in.keys[k / 8] >> (k % 8)) & 1; }

// The common start of both devices.
void commonStart(const uint32_t seeds[5], uint32_t base, int delay) {
    std::memcpy(startRandom, seeds, sizeof startRandom);
    resetChecks();
    clockBase = base;
    inputDelay = delay;
    clockNs = 0;
    duelFrame = 0;
    quitPending = false;
    std::memset(localInputs, 0, sizeof localInputs);
    std::memset(remoteInputs, 0, sizeof remoteInputs);
    // The previous duel's last frame must not answer a query of this one.
    nowInput = Input{};
    guestMouseInput = Input{};
    guestClicks = false;
    duelStage = Stage::Running;
    startQueued = true;
    forgetMenuDialog();
    gLink.listen(false);
    // Both devices log it at the boundary before the duel's first frame:
    // scripts of automated duels count their frames from here.
    SDL_Log("network duel: the duel starts with an input delay of %d frames", delay);
}

// The host's Start, after the fifth Pong.
void sendStart() {
    LogOutForDuel();
    uint32_t seeds[5];
    for (uint32_t& seed : seeds) {
        const uint32_t draw = RandomNext();
        seed = draw ^ (uint32_t)gClock.ticksNs();
    }
    const int delay = delayFor(pingBest);
    const uint32_t base = (uint32_t)Platform::getMilliseconds();
    const std::vector<uint8_t> hall = Hiscore::packed();

    std::vector<uint8_t> m;
    Writer out(m);
    out.u8(MessageKind::Start);
    for (uint32_t seed : seeds) out.u32(seed);
    out.u32(base);
    out.u8((uint8_t)delay);
    out.u32(Settings::kSize);
    out.bytes(Settings::raw(), Settings::kSize);
    out.u32((uint32_t)hall.size());
    out.bytes(hall.data(), hall.size());
    sendBytes(m);

    sentStart = std::move(m);
    std::memcpy(pendingRandom, seeds, sizeof pendingRandom);
    pendingBase = base;
    pendingDelay = delay;
    pendingStart = true;
}

void onHello(Reader& in) {
    const uint16_t count = in.u16();
    std::string text;
    if (in.ok() && in.remaining() >= count) {
        text.resize(count);
        in.bytes(text.data(), count);
    }
    if (text != kVersion) {
        finish(kVersionText, false);
        return;
    }
    // Nothing after the version: a peer of this version that sends no
    // digest. A digest begun must be whole and this device's own.
    if (in.remaining() > 0) {
        const uint16_t size = in.u16();
        uint8_t digest[kGameDigestSize];
        const bool same = in.ok() && size == kGameDigestSize && in.bytes(digest, sizeof digest) &&
                          std::memcmp(digest, gOwnDigest, sizeof digest) == 0;
        if (!same) {
            finish(kOtherGameText, false);
            return;
        }
    }
    if (!isGuest) sendPing();
}

// Pongs count only on the host during the handshake; after the fifth the
// Start goes out and no further Ping, so a peer that repeats itself cannot
// keep the two devices pinging or make the host send a second Start.
void onPong() {
    if (isGuest || duelStage != Stage::Handshake || pings >= 5) return;
    const uint32_t trip = gClock.ticks() - pingSent;
    pingBest = std::min(pingBest, trip);
    if (++pings == 5)
        sendStart();
    else
        sendPing();
}

void onAccept() {
    if (isGuest || duelStage != Stage::Handshake || !pendingStart) return;
    commonStart(pendingRandom, pendingBase, pendingDelay);
    recordStart();
}

void onFrameInput(Reader& in) {
    const uint32_t frame = in.u32();
    Input input{};
    // The other role's form: the guest reads the host's.
    if (!readInput(in, isGuest, input) || duelStage != Stage::Running) return;
    if (frame <= duelFrame || frame - duelFrame >= (uint32_t)kRing) return;
    input.present = 1;
    remoteInputs[frame & (kRing - 1)] = input;
}

void endAsQuit(bool normal) {
    if (normal)
        finish(nullptr, false);
    else if (duelStage == Stage::Handshake || duelStage == Stage::Running)
        finish(kLeftText, false);
    else
        finish(nullptr, false);
}

// The other device played up to the frame its Quit names, and its inputs for
// them came before it: a device behind plays them too (the last one may be
// the Return of a name entry), then ends.
void onQuit(Reader& in) {
    const bool normal = in.u8() == 1;
    const uint32_t last = in.u32();
    if (in.ok() && duelStage == Stage::Running && last > duelFrame &&
        last - duelFrame < (uint32_t)kRing) {
        quitPending = true;
        quitNormal = normal;
        quitFrame = last;
        return;
    }
    endAsQuit(normal);
}

void handle(const uint8_t* m, int n) {
    Reader in(m + 1, (size_t)n - 1);
    switch (m[0]) {
        case MessageKind::Hello:
            onHello(in);
            break;
        case MessageKind::Ping:
            sendKind(MessageKind::Pong);
            break;
        case MessageKind::Pong:
            onPong();
            break;
        case MessageKind::Start:
            if (isGuest && duelStage == Stage::Handshake) receiveStart(in);
            break;
        case MessageKind::Accept:
            onAccept();
            break;
        case MessageKind::FrameInput:
            onFrameInput(in);
            break;
        case MessageKind::Check:
            receiveCheck(in);
            break;
        case MessageKind::Quit:
            onQuit(in);
            break;
        default:
            break;  // a kind of a later version
    }
}

// A key still down from typing the chat line is sent as up until it is let
// go; the player's steering, fire and rocket keys are sent as they are.
bool sampled(int key) {
    if (!Platform::localKeyDown(key)) return false;
    for (int i = 0; i < 6; ++i)
        if (key == Settings::getInt(kBindings[i])) return true;
    return !Platform::localKeyUsed(key);
}

// The bits of the guest's buttons from its own keyboard: the player-one
// entry of each binding of the block in use.
uint16_t guestButtons() {
    uint16_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        const int key = Settings::getInt(kBindings[i]);
        bool down = key == kPlayOnKey && chatPlayOn;
        if (!(key == LegacyKey::Escape && chatPanelShown)) down = down || sampled(key);
        if (down) bits |= uint16_t(1u << i);
    }
    if (sampled(LegacyKey::Escape) && !chatPanelShown) bits |= GuestButton::Escape;
    if (sampled(LegacyKey::Space)) bits |= GuestButton::Space;
    if (sampled(LegacyKey::Return)) bits |= GuestButton::Return;
    if (sampled(kPlayOnKey) || chatPlayOn) bits |= GuestButton::PlayOn;
    return bits;
}

// The guest types its own name at a name entry: the first typing key it
// holds, else Backspace, goes with its buttons.
uint8_t guestTyping() {
    if (Game::phase != Game::Phase::NameEntry) return 0;
    const int key = ScanHeldKey(sampled);
    if (key >= 0) return uint8_t(key + 1);
    return sampled(LegacyKey::Backspace) ? uint8_t(LegacyKey::Backspace + 1) : 0;
}

Input sample() {
    Input s{};
    s.present = 1;
    if (gLink.typing()) return s;
    chatPlayOn = gLink.takePlayOn();
    if (!isGuest) {
        for (int k = 0; k < 100; ++k) {
            bool down = k == kPlayOnKey && chatPlayOn;
            if (!(k == LegacyKey::Escape && chatPanelShown)) down = down || sampled(k);
            if (down) s.keys[k / 8] |= uint8_t(1u << (k % 8));
        }
    }
    int x = 0, y = 0;
    Platform::localMousePosition(x, y);
    s.mouseX = clampX(x);
    s.mouseY = clampY(y);
    s.mouseButtons = uint8_t((Platform::localMouseLeftDown() ? 1 : 0) +
                             (Platform::localMouseRightDown() ? 2 : 0));
    if (isGuest) {
        s.buttons = guestButtons();
        s.typing = guestTyping();
    } else {
        const float wheel = std::clamp(Platform::localTakeWheel(), -100.0f, 100.0f);
        s.wheel = (int8_t)std::trunc(wheel);
    }
    if (chatPanelShown) s.mouseButtons = 0;
    return s;
}

void sendFrameInput(uint32_t frame, const Input& in) {
    std::vector<uint8_t> m;
    Writer out(m);
    out.u8(MessageKind::FrameInput);
    out.u32(frame);
    writeInput(out, in, !isGuest);
    sendBytes(m);
}

// Step 8 of the boundary: false when the duel ended while it waited.
bool waitForRemote(uint32_t e, Input& remote) {
    const uint32_t start = gClock.ticks();
    for (;;) {
        poll();
        if (duelStage != Stage::Running) return false;
        Input& slot = remoteInputs[e & (kRing - 1)];
        if (slot.present) {
            showWait(-1);
            remote = slot;
            slot.present = 0;
            return true;
        }
        const int link = gLink.state();
        if (link == kLinkLost || link == kLinkFailed) {
            finish(kLeftText, false);
            return false;
        }
        const uint32_t elapsed = gClock.ticks() - start;
        if (elapsed >= (uint32_t)kWaitLimitMs) {
            finish(kGoneText, false);
            return false;
        }
        if (elapsed >= (uint32_t)kWaitOverlayMs) showWait((int)((30999 - elapsed) / 1000));
        gClock.delay(1);
        if (waitShown && (gClock.ticks() - start) % 50 == 0) gClock.pumpOverlay();
    }
}

bool guestMouseDrives() {
    if (guestClicks) return true;
    return Game::phase == Game::Phase::MemoryStation && Game::mode == Game::Mode::Together &&
           Specials::memoryPlayer == 1;
}

const Input& mouseInput() { return guestMouseDrives() ? guestMouseInput : nowInput; }

void showChat() {
    if (Game::phase == Game::Phase::Paused && !DialogIsOpen())
        ++pausedFrames;
    else
        pausedFrames = 0;
    const bool shown = pausedFrames >= 10;
    if (shown == chatPanelShown) return;
    chatPanelShown = shown;
    gLink.chat(chatPanelShown);
}

}  // namespace

void setLinkCalls(const LinkCalls* replacement) {
    gLink = replacement ? *replacement : kLinkDefaults;
    fill(gLink.send, kLinkDefaults.send);
    fill(gLink.receive, kLinkDefaults.receive);
    fill(gLink.state, kLinkDefaults.state);
    fill(gLink.wait, kLinkDefaults.wait);
    fill(gLink.listen, kLinkDefaults.listen);
    fill(gLink.record, kLinkDefaults.record);
    fill(gLink.diag, kLinkDefaults.diag);
    fill(gLink.typing, kLinkDefaults.typing);
    fill(gLink.takePlayOn, kLinkDefaults.takePlayOn);
    fill(gLink.chat, kLinkDefaults.chat);
}

void setClockCalls(const ClockCalls* replacement) {
    gClock = replacement ? *replacement : kClockDefaults;
    fill(gClock.ticks, kClockDefaults.ticks);
    fill(gClock.ticksNs, kClockDefaults.ticksNs);
    fill(gClock.delay, kClockDefaults.delay);
    fill(gClock.pumpOverlay, kClockDefaults.pumpOverlay);
}

const LinkCalls& link() { return gLink; }
const ClockCalls& clock() { return gClock; }

void gameDigest(uint8_t out[kGameDigestSize]) {
    std::vector<uint8_t> parts;
    Writer w(parts);
    w.u32((uint32_t)Edition::current());
    const std::string& wave = WavePack::active();
    w.u32((uint32_t)wave.size());
    w.bytes(wave.data(), wave.size());
    // One digest per level slot keeps the whole small: the slots hold
    // megabytes of level files.
    for (const LevelBuffer::Slot& slot : LevelBuffer::slots) {
        uint8_t level[Sha256::kDigestSize];
        Sha256::digest(slot.image.data(), slot.image.size(), level);
        w.u16((uint16_t)slot.kind);
        w.u32((uint32_t)slot.number);
        w.bytes(level, sizeof level);
    }
    w.u32((uint32_t)Enemies::attackPatternCount);
    w.bytes(Enemies::attackPatterns, sizeof Enemies::attackPatterns);
    Sha256::digest(parts.data(), parts.size(), out);
}

int delayFor(uint32_t best) {
    if (best == kNoPing) return kDefaultDelay;
    const int32_t product = (int32_t)(best * 60u);
    return 3 + std::min(12, std::max(0, product / 2000));
}

void writeInput(Writer& out, const Input& in, bool host) {
    if (host) {
        out.bytes(in.keys, sizeof in.keys);
        out.i16(in.mouseX);
        out.i16(in.mouseY);
        out.u8(in.mouseButtons);
        out.i8(in.wheel);
    } else {
        out.u16(in.buttons);
        out.i16(in.mouseX);
        out.i16(in.mouseY);
        out.u8(in.mouseButtons);
        // The typing key goes along only while one is held, so that in play
        // the guest's message keeps its 12 bytes.
        if (in.typing != 0) out.u8(in.typing);
    }
}

// A peer's position is clamped like a sampled one, so a dialog or the
// memory station never sees a point off the screen.
bool readInput(Reader& in, bool host, Input& out) {
    out = Input{};
    if (host) {
        in.bytes(out.keys, sizeof out.keys);
    } else {
        out.buttons = in.u16();
    }
    out.mouseX = clampX(in.i16());
    out.mouseY = clampY(in.i16());
    out.mouseButtons = in.u8();
    if (host) {
        out.wheel = in.i8();
    } else if (in.ok() && in.remaining() > 0) {
        // A guest of an earlier version sends no typing key.
        const uint8_t typing = in.u8();
        out.typing = typing <= LegacyKey::Count ? typing : 0;
    }
    return in.ok();
}

void poll() {
    if (gBuffer.empty()) gBuffer.resize(kMaxMessage);
    for (int taken = 0; taken < kMessagesPerPoll; ++taken) {
        const int n = gLink.receive(gBuffer.data(), kMaxMessage);
        if (n == 0) return;
        if (n < 0) continue;  // too long for the buffer: lost
        handle(gBuffer.data(), std::min(n, kMaxMessage));
        if (duelStage == Stage::Idle) return;
    }
}

void receiveStart(Reader& in) {
    uint32_t seeds[5];
    for (uint32_t& seed : seeds) seed = in.u32();
    const uint32_t base = in.u32();
    const int delay = in.u8();
    const uint32_t settingsSize = in.u32();
    uint8_t block[Settings::kSize];
    bool good =
        in.ok() && settingsSize == (uint32_t)Settings::kSize && in.bytes(block, sizeof block);
    const uint32_t hallSize = in.u32();
    good = good && in.ok() && in.remaining() >= hallSize;
    // Checked before anything is installed: the host's values index the
    // guest's tables, and a block out of range keeps the guest's own. The
    // delay is one the host can choose.
    good =
        good && delay >= 3 && delay <= 15 && Settings::countOutOfRange(block, "network duel") == 0;
    if (!good) {
        finish(kNoStartText, false);
        return;
    }
    std::vector<uint8_t> image(hallSize);
    in.bytes(image.data(), hallSize);

    LogOutForDuel();
    ownSettings.assign(Settings::raw(), Settings::raw() + Settings::kSize);
    std::memcpy(Settings::raw(), block, Settings::kSize);
    Settings::frozen = true;
    Hiscore::frozen = true;
    if (!Hiscore::unpack(image.data(), image.size())) {
        finish(kNoStartText, false);
        return;
    }
    applySettings();
    sendKind(MessageKind::Accept);
    commonStart(seeds, base, delay);
}

void showWait(int seconds) {
    if (seconds >= 0) {
        if (!waitShown) Audio::pauseAll();
        waitShown = true;
        gLink.wait(seconds);
        return;
    }
    if (!waitShown) return;
    waitShown = false;
    gLink.wait(-1);
    Audio::resumeAll();
}

void beginHandshake() {
    duelStage = Stage::Handshake;
    pings = 0;
    pingBest = kNoPing;
    pendingStart = false;
    sendHello();
}

void sendQuit(bool normal) {
    std::vector<uint8_t> m;
    Writer out(m);
    out.u8(MessageKind::Quit);
    out.u8(normal ? 1 : 0);
    out.u32(duelStage == Stage::Running ? duelFrame : 0);
    sendBytes(m);
}

void applySettings() {
    Effects::UpdateSparksMin();
    SelectStarsAfterToggle();
    SetSoundVolume(Settings::getInt(Settings::effectVolume));
    SetVoiceVolume(Settings::getInt(Settings::voiceVolume));
    ApplyMusicVolume();
    ApplyBorderColour();
    Voices::load();
}

bool available() { return true; }
bool active() { return duelStage == Stage::Running; }
bool guest() { return active() && isGuest; }

bool startPending() {
    if (!startQueued) return false;
    startQueued = false;
    RandomSetState(startRandom);
    ResourcesHooks::randomTrace = traceRandom;
    Effects::UpdateSparksMin();
    SelectStarsAfterToggle();
    Gameplay::initTables();
    InitStarTables();
    InitStarDrift();
    ClearFlares();
    ClearEffects(true);
    ClearDebris();
    // The ship's flame and scoop timers, its steering, the hud's and the
    // hit sounds' timers and the bonus alien's next time keep what the last
    // game or the title's demo left, stamped on this device's clock: the
    // duel's clock starts again at the host's, and a flame or a visitor that
    // waits on one device and not on the other draws different random
    // numbers.
    Enemies::setBonusAlienAt(0);
    ShipDraw::reset();
    ShipInput::reset();
    MouseControl::reset();
    Hud::reset();
    Hits::resetThrottles();
    Voices::clearQueue();
    Game::demo = false;
    Game::showDemo = false;
    Game::savedMode = -1;
    return true;
}

void frameBoundary() {
    if (duelStage != Stage::Running) return;
    poll();
    if (duelStage != Stage::Running) return;
    if (duelFrame != 0 && Game::phase == Game::Phase::Title && !startQueued) {
        finish(nullptr, true);
        return;
    }
    if (quitPending && duelFrame >= quitFrame) {
        endAsQuit(quitNormal);
        return;
    }
    uint32_t e = 1;
    if (duelFrame != 0) {
        clockNs += Platform::frameNs();
        e = duelFrame + 1;
    }
    if (startQueued) e = 0;

    const Input mine = sample();
    localInputs[(e + inputDelay) & (kRing - 1)] = mine;
    sendFrameInput(e + inputDelay, mine);

    if (e != 0 && e % 30 == 0) {
        checkStep(e);
        if (duelStage != Stage::Running) return;
    }
    Input local{}, remote{};
    if (e >= (uint32_t)inputDelay) {
        if (!waitForRemote(e, remote)) return;
        local = localInputs[e & (kRing - 1)];
    }
    const Input& host = isGuest ? remote : local;
    const Input& guestIn = isGuest ? local : remote;
    nowInput = host;
    nowInput.buttons = guestIn.buttons;
    nowInput.typing = guestIn.typing;
    guestMouseInput = guestIn;

    if (DialogIsOpen() && (nowInput.mouseButtons & 3) == 0) {
        if (guestIn.mouseButtons & 3) guestClicks = true;
    } else {
        guestClicks = false;
    }
    duelFrame = e;
    showChat();
    if (!isGuest) {
        recordFrame(host, guestIn);
        recordFlush();
    }
}

bool chatOpen() { return chatPanelShown; }

bool chatCursor(int& x, int& y) {
    if (!chatPanelShown) return false;
    Platform::localMousePosition(x, y);
    return true;
}

bool keyDown(int k) {
    if (k >= 0 && k < 100 && keyBit(nowInput, k)) return true;
    const uint16_t bits = nowInput.buttons;
    if (bits == 0) return false;
    for (int i = 0; i < 8; ++i)
        if ((bits & (1u << i)) && k == Settings::getInt(kBindings[i] + 4)) return true;
    for (int i = 0; i < 4; ++i)
        if ((bits & (0x100u << i)) && k == kFixedKeys[i]) return true;
    return false;
}

bool playerKeyDown(int player, int k) {
    if (k < 0 || k >= 100) return false;
    if (player == 0) return keyBit(nowInput, k);
    if (player != 1) return false;
    if (nowInput.typing != 0 && k == nowInput.typing - 1) return true;
    for (int i = 0; i < 3; ++i)
        if ((nowInput.buttons & (0x100u << i)) && k == kFixedKeys[i]) return true;
    return false;
}

bool mouseLeftDown() { return (mouseInput().mouseButtons & 1) != 0; }
bool mouseRightDown() { return (mouseInput().mouseButtons & 2) != 0; }

void mousePosition(int& x, int& y) {
    const Input& in = mouseInput();
    x = in.mouseX;
    y = in.mouseY;
}

float takeWheel() {
    const float wheel = (float)nowInput.wheel;
    nowInput.wheel = 0;
    return wheel;
}

uint32_t now() { return clockBase + (uint32_t)(clockNs / 1000000u); }
uint32_t clockOffset() { return offset; }

void reset() {
    duelStage = Stage::Idle;
    isGuest = false;
    startQueued = false;
    std::memset(localInputs, 0, sizeof localInputs);
    std::memset(remoteInputs, 0, sizeof remoteInputs);
    nowInput = Input{};
    guestMouseInput = Input{};
    guestClicks = false;
    duelFrame = 0;
    inputDelay = kDefaultDelay;
    clockBase = 0;
    clockNs = 0;
    offset = 0;
    std::memset(startRandom, 0, sizeof startRandom);
    pings = 0;
    pingSent = 0;
    pingBest = kNoPing;
    std::memset(pendingRandom, 0, sizeof pendingRandom);
    pendingBase = 0;
    pendingDelay = kDefaultDelay;
    pendingStart = false;
    sentStart.clear();
    ownSettings.clear();
    waitShown = false;
    chatPanelShown = false;
    pausedFrames = 0;
    chatPlayOn = false;
    detail.clear();
    quitPending = false;
    quitNormal = false;
    quitFrame = 0;
    std::memset(gOwnDigest, 0, sizeof gOwnDigest);
    resetChecks();
    clearTrace();
    resetRecord();
    setLinkCalls(nullptr);
    setClockCalls(nullptr);
}

}  // namespace NetDuel
