#include "online/rtc_gst.h"

#include <SDL3/SDL.h>

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "online/dtls_fingerprint.h"
#include "online/rtc_sink.h"
#include "online/text_tools.h"
#include "platform/log_text.h"

namespace RtcGst {

namespace {

using DtlsFingerprint::Fingerprint;
using DtlsFingerprint::fingerprintFault;
using DtlsFingerprint::fingerprintsIn;
using DtlsFingerprint::proves;

// A promise is a local step (webrtcbin waits for no network to answer it),
// so its limit only catches a hang: a busy machine may take seconds.
constexpr int kPromiseMs = 30000;
constexpr int kFlushMs = 1000;        // what was sent may still leave this long after close
constexpr int kSctpMs = 150;          // for SCTP to put on the wire what left the channels
constexpr int kChannelCloseMs = 300;  // the channels' own goodbye, before the pipeline stops
constexpr size_t kMaxDescription = 64 * 1024;
constexpr const char* kUnreachable = "THE DEVICES COULD NOT REACH EACH OTHER";
constexpr const char* kNoDescription = "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS";
constexpr const char* kNoSetUp = "THE DUEL LINK COULD NOT BE SET UP";
constexpr const char* kNotProven =
    "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED";

// What webrtcbin builds a data channel connection from: the ICE transport,
// the DTLS transport around it and the SCTP association.
constexpr const char* kElements[] = {"webrtcbin",   "nicesrc", "nicesink", "dtlssrtpenc",
                                     "dtlssrtpdec", "sctpenc", "sctpdec",  "rtpbin"};

std::atomic<int> gPromiseMs{kPromiseMs};
std::atomic<int> gNextStepMs{0};  // the tests' slow or hung step
std::atomic<int> gLive{0};
std::atomic<const char*> gExtraElement{nullptr};

// GStreamer and the one thread that runs the pipelines' bus watches.
std::once_flag gStartOnce;
bool gStarted = false;
GMainContext* gContext = nullptr;

struct GstPeer;

struct GstChannel {
    GstPeer* peer = nullptr;
    GstWebRTCDataChannel* object = nullptr;  // one reference, until the reaper drops it
    std::string label;
    std::atomic<bool> opened{false};
};

enum Trust : int { kUnchecked, kProven, kRefused };

// A peer's memory stays while anything may still call into it: the owners'
// references (NetLink's), the reaper's, and one for every signal handler and
// bus watch, dropped by GLib when the handler is gone. The owners' last
// release cuts the sink off.
struct GstPeer {
    std::atomic<int> refs{1};
    std::atomic<int> owners{1};
    Rtc::SinkGate gate;
    int generation = 0;
    GstElement* pipeline = nullptr;
    GstElement* webrtc = nullptr;  // owned by the pipeline
    GSource* busWatch = nullptr;
    std::mutex m;  // channels; never held across a GStreamer call that waits
    std::vector<std::unique_ptr<GstChannel>> channels;
    std::atomic<bool> closing{false};
    // The link refused the other device: the teardown sends nothing more.
    std::atomic<bool> hurried{false};
    // The DTLS transport under the data channels, and what proves the other
    // device on it (both under m): nothing of that device reaches the sink
    // before its certificate matches its description.
    GstWebRTCDTLSTransport* dtls = nullptr;
    std::vector<Fingerprint> fingerprints;
    bool described = false;  // the other device's description is in
    std::atomic<int> trust{kUnchecked};
};

GstPeer* self(Rtc::Peer* p) { return reinterpret_cast<GstPeer*>(p); }
GstChannel* self(Rtc::Channel* c) { return reinterpret_cast<GstChannel*>(c); }
Rtc::Channel* handle(GstChannel* c) { return reinterpret_cast<Rtc::Channel*>(c); }

void retain(Rtc::Peer* p) {
    self(p)->owners.fetch_add(1);
    self(p)->refs.fetch_add(1);
}

// The backend's own references (handlers, watches, the reaper).
void hold(GstPeer* p) { p->refs.fetch_add(1); }

// The peer's webrtcbin with a reference of the caller's, or null once the
// peer is closing: a worker may still hold a peer the reaper tears down.
struct Element {
    explicit Element(GstPeer* p);
    ~Element() {
        if (e) gst_object_unref(e);
    }
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    GstElement* e = nullptr;
};

void unhold(GstPeer* p) {
    if (p->refs.fetch_sub(1) != 1) return;
    // The reaper has stopped and dropped the GStreamer objects by now; a
    // peer that was never closed cannot get here, its handlers hold it.
    delete p;
}

void release(Rtc::Peer* p) {
    GstPeer* peer = self(p);
    if (peer->owners.fetch_sub(1) == 1) Rtc::cut(peer->gate);
    unhold(peer);
}

void peerHandlerGone(gpointer data, GClosure*) { unhold(static_cast<GstPeer*>(data)); }
void channelHandlerGone(gpointer data, GClosure*) { unhold(static_cast<GstChannel*>(data)->peer); }
void peerWatchGone(gpointer data) { unhold(static_cast<GstPeer*>(data)); }
void dtlsHandlerGone(gpointer data, GClosure*) { unhold(static_cast<GstPeer*>(data)); }

Element::Element(GstPeer* p) {
    std::lock_guard<std::mutex> lock(p->m);
    if (!p->closing.load() && p->webrtc) e = GST_ELEMENT(gst_object_ref(p->webrtc));
}

// The other device's certificate against its description

void refuse(GstPeer* p, const char* why);

// Settles once whether the other device is who its description says. Safe
// on webrtcbin's threads: it reads properties of the DTLS transport only.
int checkTrust(GstPeer* p) {
    int t = p->trust.load();
    if (t != kUnchecked) return t;
    GstWebRTCDTLSTransport* dtls = nullptr;
    std::vector<Fingerprint> fingerprints;
    bool described;
    {
        std::lock_guard<std::mutex> lock(p->m);
        if (p->dtls) dtls = GST_WEBRTC_DTLS_TRANSPORT(gst_object_ref(p->dtls));
        fingerprints = p->fingerprints;
        described = p->described;
    }
    gchar* pem = nullptr;
    if (dtls) {
        g_object_get(dtls, "remote-certificate", &pem, nullptr);
        gst_object_unref(dtls);
    }
    const std::string certificate = pem ? pem : "";
    g_free(pem);
    if (described && proves(certificate, fingerprints)) {
        int expected = kUnchecked;
        p->trust.compare_exchange_strong(expected, kProven);
    } else {
        const char* fault =
            described ? fingerprintFault(fingerprints) : "its description holds no fingerprint";
        refuse(p, fault                 ? fault
                  : certificate.empty() ? "it showed no certificate"
                                        : "its certificate does not match its description");
    }
    return p->trust.load();
}

void onDtlsState(GstWebRTCDTLSTransport* dtls, GParamSpec*, gpointer data) {
    GstWebRTCDTLSTransportState s = GST_WEBRTC_DTLS_TRANSPORT_STATE_NEW;
    g_object_get(dtls, "state", &s, nullptr);
    if (s == GST_WEBRTC_DTLS_TRANSPORT_STATE_CONNECTED) checkTrust(static_cast<GstPeer*>(data));
}

// Watches the DTLS transport the data channels run on. webrtcbin makes it
// with the first channel; a description may put another one in its place.
void watchDtls(GstPeer* p, GstElement* webrtc) {
    GObject* sctp = nullptr;
    GstWebRTCDTLSTransport* dtls = nullptr;
    g_object_get(webrtc, "sctp-transport", &sctp, nullptr);
    if (sctp) {
        g_object_get(sctp, "transport", &dtls, nullptr);
        g_object_unref(sctp);
    }
    if (!dtls) return;
    std::lock_guard<std::mutex> lock(p->m);
    if (p->dtls == dtls || p->closing.load()) {
        gst_object_unref(dtls);
        return;
    }
    if (p->dtls) {
        g_signal_handlers_disconnect_by_data(p->dtls, p);
        gst_object_unref(p->dtls);
    }
    p->dtls = dtls;
    hold(p);
    g_signal_connect_data(dtls, "notify::state", G_CALLBACK(onDtlsState), p, dtlsHandlerGone,
                          GConnectFlags(0));
}

// The other device's description is in: its fingerprints are what its
// certificate must match. One that holds none that could is refused at
// once, with the link's refusal: set up without, the peer would only fail
// to reach the other device, and the player would read that instead.
bool described(GstPeer* p, const std::string& description, std::string& error) {
    std::vector<Fingerprint> fingerprints = fingerprintsIn(description);
    if (const char* fault = fingerprintFault(fingerprints)) {
        SDL_Log("network duel: the other device was refused: %s", fault);
        error = kNotProven;
        return false;
    }
    std::lock_guard<std::mutex> lock(p->m);
    p->fingerprints = std::move(fingerprints);
    p->described = true;
    return true;
}

// Events

bool fromTheOtherDevice(Rtc::EventKind kind) {
    return kind == Rtc::EventKind::DataChannel || kind == Rtc::EventKind::Open ||
           kind == Rtc::EventKind::Closed || kind == Rtc::EventKind::Message;
}

void emit(GstPeer* p, Rtc::Event& e) {
    // After close nothing reaches the link: its generation has moved on too.
    if (p->closing.load()) return;
    // What comes over the data channels waits for the other device's proof;
    // a channel opens only after DTLS has connected, so it is there by then.
    if (fromTheOtherDevice(e.kind) && checkTrust(p) != kProven) return;
    e.generation = p->generation;
    Rtc::deliver(p->gate, e);
}

void refuse(GstPeer* p, const char* why) {
    int expected = kUnchecked;
    if (!p->trust.compare_exchange_strong(expected, kRefused)) return;
    SDL_Log("network duel: the other device was refused: %s", why);
    Rtc::Event e;
    e.kind = Rtc::EventKind::Error;
    e.error = kNotProven;
    emit(p, e);
}

void emitChannel(GstChannel* c, Rtc::EventKind kind) {
    Rtc::Event e;
    e.kind = kind;
    e.channel = handle(c);
    e.label = c->label.c_str();
    emit(c->peer, e);
}

void peerState(GstPeer* p, int gstState) {
    Rtc::Event e;
    e.kind = Rtc::EventKind::PeerState;
    switch (gstState) {
        case GST_WEBRTC_PEER_CONNECTION_STATE_NEW:
            e.peerState = Rtc::PeerState::New;
            break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING:
            e.peerState = Rtc::PeerState::Connecting;
            break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED:
            e.peerState = Rtc::PeerState::Connected;
            break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED:
            e.peerState = Rtc::PeerState::Disconnected;
            break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED:
            e.peerState = Rtc::PeerState::Failed;
            break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED:
            e.peerState = Rtc::PeerState::Closed;
            break;
        default:
            return;
    }
    emit(p, e);
}

void channelOpened(GstChannel* c) {
    // The guest's in-band channel may open before its handlers are in;
    // whoever notices first reports it, once.
    if (c->opened.exchange(true)) return;
    emitChannel(c, Rtc::EventKind::Open);
}

void channelMessage(GstChannel* c, bool text, const void* data, size_t size) {
    Rtc::Event e;
    e.kind = Rtc::EventKind::Message;
    e.channel = handle(c);
    e.text = text;
    e.data = static_cast<const uint8_t*>(data);
    e.size = data ? size : 0;
    emit(c->peer, e);
}

void channelError(GstChannel* c, const char* message) {
    // The label is the other device's choice, the message GLib's: neither goes raw into the log.
    SDL_Log("network duel: the \"%s\" channel failed: %s", LogText::printable(c->label).c_str(),
            LogText::printable(message).c_str());
    Rtc::Event e;
    e.kind = Rtc::EventKind::Error;
    e.channel = handle(c);
    e.error = kUnreachable;
    emit(c->peer, e);
}

// The handlers webrtcbin calls, on its own threads. None takes anything
// but the link's lock (in the sink), and none calls into GStreamer, except
// to read a property: webrtcbin lets go of its lock before it notifies.

void onOpenSignal(GstWebRTCDataChannel*, gpointer data) {
    channelOpened(static_cast<GstChannel*>(data));
}

void onCloseSignal(GstWebRTCDataChannel*, gpointer data) {
    emitChannel(static_cast<GstChannel*>(data), Rtc::EventKind::Closed);
}

void onErrorSignal(GstWebRTCDataChannel*, GError* error, gpointer data) {
    channelError(static_cast<GstChannel*>(data), error ? error->message : "");
}

void onDataSignal(GstWebRTCDataChannel*, GBytes* bytes, gpointer data) {
    gsize size = 0;
    const void* at = bytes ? g_bytes_get_data(bytes, &size) : nullptr;
    channelMessage(static_cast<GstChannel*>(data), false, at, size);
}

void onStringSignal(GstWebRTCDataChannel*, gchar* text, gpointer data) {
    channelMessage(static_cast<GstChannel*>(data), true, text, text ? std::strlen(text) : 0);
}

void connectChannel(GstChannel* c) {
    struct Handler {
        const char* signal;
        GCallback callback;
    };
    const Handler kHandlers[] = {
        {"on-open", G_CALLBACK(onOpenSignal)},
        {"on-close", G_CALLBACK(onCloseSignal)},
        {"on-error", G_CALLBACK(onErrorSignal)},
        {"on-message-data", G_CALLBACK(onDataSignal)},
        {"on-message-string", G_CALLBACK(onStringSignal)},
    };
    for (const Handler& h : kHandlers) {
        hold(c->peer);
        g_signal_connect_data(c->object, h.signal, h.callback, c, channelHandlerGone,
                              GConnectFlags(0));
    }
}

// Takes over the reference to object.
GstChannel* addChannel(GstPeer* p, GstWebRTCDataChannel* object, const char* label) {
    auto owned = std::make_unique<GstChannel>();
    GstChannel* c = owned.get();
    c->peer = p;
    c->object = object;
    c->label = label ? label : "";
    {
        std::lock_guard<std::mutex> lock(p->m);
        p->channels.push_back(std::move(owned));
    }
    connectChannel(c);
    return c;
}

void endAtOnce(GstPeer* p);

// A channel the other device opened is announced before anything of it is
// kept: one the link does not take ends the connection there, so a device
// that opens channel after channel costs no handlers, records or threads.
void onDataChannelSignal(GstElement*, GstWebRTCDataChannel* object, gpointer data) {
    GstPeer* p = static_cast<GstPeer*>(data);
    if (p->closing.load() || !object) return;
    gchar* label = nullptr;
    g_object_get(object, "label", &label, nullptr);
    auto owned = std::make_unique<GstChannel>();
    GstChannel* c = owned.get();
    c->peer = p;
    c->label = label ? label : "";
    g_free(label);
    bool taken = false;
    Rtc::Event e;
    e.kind = Rtc::EventKind::DataChannel;
    e.channel = handle(c);
    e.label = c->label.c_str();
    e.taken = &taken;
    emit(p, e);
    if (!taken) {
        endAtOnce(p);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(p->m);
        c->object = GST_WEBRTC_DATA_CHANNEL(g_object_ref(object));
        p->channels.push_back(std::move(owned));
    }
    connectChannel(c);
    GstWebRTCDataChannelState ready = GST_WEBRTC_DATA_CHANNEL_STATE_CLOSED;
    g_object_get(object, "ready-state", &ready, nullptr);
    if (ready == GST_WEBRTC_DATA_CHANNEL_STATE_OPEN) channelOpened(c);
}

void onConnectionStateNotify(GstElement* webrtc, GParamSpec*, gpointer data) {
    GstWebRTCPeerConnectionState s = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
    g_object_get(webrtc, "connection-state", &s, nullptr);
    peerState(static_cast<GstPeer*>(data), int(s));
}

gboolean onBusMessage(GstBus*, GstMessage* message, gpointer data) {
    GstPeer* p = static_cast<GstPeer*>(data);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        SDL_Log("network duel: the link stopped: %s",
                LogText::printable(error ? error->message : "").c_str());
        g_clear_error(&error);
        Rtc::Event e;
        e.kind = Rtc::EventKind::Error;
        e.error = kUnreachable;
        emit(p, e);
    }
    return G_SOURCE_CONTINUE;
}

// Start-up

gpointer busThread(gpointer) {
    GMainLoop* loop = g_main_loop_new(gContext, FALSE);
    g_main_loop_run(loop);
    return nullptr;
}

void startGStreamer() {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        SDL_Log("network duel: GStreamer did not start: %s",
                LogText::printable(error ? error->message : "").c_str());
        g_clear_error(&error);
        return;
    }
    gContext = g_main_context_new();
    g_thread_unref(g_thread_new("duel-bus", busThread, nullptr));
    gStarted = true;
}

bool hasElement(const char* name, std::string& error) {
    GstElementFactory* factory = gst_element_factory_find(name);
    if (factory) {
        gst_object_unref(factory);
        return true;
    }
    SDL_Log("network duel: GStreamer has no element %s", name);
    error = TextTools::upper(std::string("THE DUEL NEEDS THE GSTREAMER ELEMENT ") + name, 70);
    return false;
}

bool ready(std::string& error) {
    std::call_once(gStartOnce, startGStreamer);
    if (!gStarted) {
        error = "THE DUEL NEEDS GSTREAMER, WHICH DID NOT START";
        return false;
    }
    for (const char* name : kElements)
        if (!hasElement(name, error)) return false;
    const char* extra = gExtraElement.load();
    return !extra || hasElement(extra, error);
}

// Promises, waited for on the calling worker with a time-out.

struct Waiter {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
};

void promiseChanged(GstPromise*, gpointer data) {
    Waiter& w = **static_cast<std::shared_ptr<Waiter>*>(data);
    std::lock_guard<std::mutex> lock(w.m);
    w.done = true;
    w.cv.notify_all();
}

void waiterGone(gpointer data) { delete static_cast<std::shared_ptr<Waiter>*>(data); }

// Emits signal on webrtc with description (or the empty options of
// create-offer and create-answer) and a promise; when field is given, the
// description of the reply goes to out. False with error on a refusal, a
// failure or a time-out.
bool ask(GstElement* webrtc, const char* signal, GstWebRTCSessionDescription* description,
         const char* field, GstWebRTCSessionDescription** out, std::string& error) {
    // The limit counts from the call: whatever makes the step slow counts.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(gPromiseMs.load());
    const int slow = gNextStepMs.exchange(0);
    if (slow > 0) std::this_thread::sleep_for(std::chrono::milliseconds(slow));
    auto waiter = std::make_shared<Waiter>();
    GstPromise* promise = gst_promise_new_with_change_func(
        promiseChanged, new std::shared_ptr<Waiter>(waiter), waiterGone);
    // Below 0: a step that hangs, webrtcbin is never asked.
    if (slow >= 0) g_signal_emit_by_name(webrtc, signal, description, promise);
    bool done;
    {
        std::unique_lock<std::mutex> lock(waiter->m);
        done = waiter->cv.wait_until(lock, deadline, [&] { return waiter->done; });
    }
    bool ok = false;
    if (!done) {
        gst_promise_interrupt(promise);
        SDL_Log("network duel: %s took too long", signal);
    } else if (gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED) {
        const GstStructure* reply = gst_promise_get_reply(promise);
        GError* failure = nullptr;
        if (reply && gst_structure_has_field(reply, "error")) {
            gst_structure_get(reply, "error", G_TYPE_ERROR, &failure, nullptr);
            SDL_Log("network duel: %s was refused: %s", signal,
                    LogText::printable(failure ? failure->message : "").c_str());
            g_clear_error(&failure);
        } else if (!field) {
            ok = true;
        } else if (reply) {
            *out = nullptr;
            gst_structure_get(reply, field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, out, nullptr);
            ok = *out != nullptr;
        }
    }
    gst_promise_unref(promise);
    if (!ok) error = kUnreachable;
    return ok;
}

// A whole session description as the other device sent it; null, with
// error, for text that is none.
GstWebRTCSessionDescription* parseDescription(const std::string& text, GstWebRTCSDPType type,
                                              std::string& error) {
    error = kNoDescription;
    if (text.size() > kMaxDescription ||
        (text.compare(0, 4, "v=0\n") != 0 && text.compare(0, 5, "v=0\r\n") != 0))
        return nullptr;
    if (text.find('\0') != std::string::npos) return nullptr;
    GstSDPMessage* message = nullptr;
    if (gst_sdp_message_new_from_text(text.c_str(), &message) != GST_SDP_OK) return nullptr;
    bool data = false;
    for (guint i = 0; i < gst_sdp_message_medias_len(message); ++i) {
        const char* media = gst_sdp_media_get_media(gst_sdp_message_get_media(message, i));
        data = data || (media && std::strcmp(media, "application") == 0);
    }
    if (!data) {
        gst_sdp_message_free(message);
        return nullptr;
    }
    error.clear();
    return gst_webrtc_session_description_new(type, message);
}

// Teardown, on the reaper's thread.

std::vector<GstWebRTCDataChannel*> channelObjects(GstPeer* p) {
    std::vector<GstWebRTCDataChannel*> out;
    std::lock_guard<std::mutex> lock(p->m);
    for (auto& c : p->channels)
        if (c->object) out.push_back(GST_WEBRTC_DATA_CHANNEL(g_object_ref(c->object)));
    return out;
}

void unrefAll(std::vector<GstWebRTCDataChannel*>& objects) {
    for (GstWebRTCDataChannel* o : objects) g_object_unref(o);
    objects.clear();
}

// Waits, bounded, until test holds for every channel.
template <typename Test>
void waitChannels(const std::vector<GstWebRTCDataChannel*>& objects, int ms, Test test) {
    for (int waited = 0; waited < ms; waited += 10) {
        bool all = true;
        for (GstWebRTCDataChannel* o : objects) all = all && test(o);
        if (all) return;
        SDL_Delay(10);
    }
}

// The last messages (the duel's Quit) leave before the link goes, and the
// channels say goodbye.
void flushChannels(GstPeer* p) {
    std::vector<GstWebRTCDataChannel*> objects = channelObjects(p);
    waitChannels(objects, kFlushMs, [](GstWebRTCDataChannel* o) {
        guint64 buffered = 0;
        g_object_get(o, "buffered-amount", &buffered, nullptr);
        return buffered == 0;
    });
    if (!objects.empty()) SDL_Delay(kSctpMs);
    for (GstWebRTCDataChannel* o : objects) gst_webrtc_data_channel_close(o);
    waitChannels(objects, kChannelCloseMs, [](GstWebRTCDataChannel* o) {
        GstWebRTCDataChannelState s = GST_WEBRTC_DATA_CHANNEL_STATE_CLOSED;
        g_object_get(o, "ready-state", &s, nullptr);
        return s == GST_WEBRTC_DATA_CHANNEL_STATE_CLOSED;
    });
    unrefAll(objects);
}

void reap(GstPeer* p) {
    if (!p->hurried.load()) flushChannels(p);
    gst_element_set_state(p->pipeline, GST_STATE_NULL);
    if (p->busWatch) {
        g_source_destroy(p->busWatch);
        g_source_unref(p->busWatch);
        p->busWatch = nullptr;
    }
    g_signal_handlers_disconnect_by_data(p->webrtc, p);
    GstWebRTCDTLSTransport* dtls = nullptr;
    {
        std::lock_guard<std::mutex> lock(p->m);
        dtls = p->dtls;
        p->dtls = nullptr;
        if (dtls) g_signal_handlers_disconnect_by_data(dtls, p);
    }
    if (dtls) gst_object_unref(dtls);
    // The channel records stay with the peer: a handler still running when
    // it was disconnected holds the peer, and may touch its record.
    std::vector<GObject*> owned;
    {
        std::lock_guard<std::mutex> lock(p->m);
        for (auto& c : p->channels) {
            g_signal_handlers_disconnect_by_data(c->object, c.get());
            owned.push_back(G_OBJECT(c->object));
            c->object = nullptr;
        }
    }
    for (GObject* o : owned) g_object_unref(o);
    {
        std::lock_guard<std::mutex> lock(p->m);
        p->webrtc = nullptr;
    }
    gst_object_unref(p->pipeline);
    p->pipeline = nullptr;
    gLive.fetch_sub(1);
    unhold(p);
}

// Backend functions

void setUpIce(GstElement* webrtc, const std::string& addresses, std::string& error) {
    GObject* agent = nullptr;
    g_object_get(webrtc, "ice-agent", &agent, nullptr);
    if (!agent) {
        error = kNoSetUp;
        return;
    }
    g_object_set(agent, "ice-tcp", FALSE, nullptr);
    // No UPnP port mapping either: it asks the whole local network, and the
    // link's other stacks go without it.
    GObject* nice = nullptr;
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(agent), "agent"))
        g_object_get(agent, "agent", &nice, nullptr);
    if (nice) {
        g_object_set(nice, "upnp", FALSE, nullptr);
        g_object_unref(nice);
    }
    size_t start = 0;
    while (start < addresses.size()) {
        size_t end = addresses.find(',', start);
        if (end == std::string::npos) end = addresses.size();
        std::string address = addresses.substr(start, end - start);
        start = end + 1;
        if (address.empty()) continue;
        gboolean added = FALSE;
        g_signal_emit_by_name(agent, "add-local-ip-address", address.c_str(), &added);
        if (!added) {
            SDL_Log("network duel: the address %s cannot carry the link", address.c_str());
            error = kNoSetUp;
        }
    }
    g_object_unref(agent);
}

void destroyUnstarted(GstPeer* p) {
    if (p->pipeline) {
        gst_element_set_state(p->pipeline, GST_STATE_NULL);
        if (p->busWatch) {
            g_source_destroy(p->busWatch);
            g_source_unref(p->busWatch);
        }
        if (p->webrtc) g_signal_handlers_disconnect_by_data(p->webrtc, p);
        gst_object_unref(p->pipeline);
    }
    delete p;
}

Rtc::Peer* createPeer(const Rtc::PeerConfig& config, Rtc::EventSink sink, int generation,
                      std::string& error) {
    if (!ready(error)) return nullptr;
    auto* p = new GstPeer;
    p->gate.sink = sink;
    p->generation = generation;
    p->pipeline = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
    p->webrtc = gst_element_factory_make("webrtcbin", nullptr);
    if (!p->webrtc) {
        error = kNoSetUp;
        destroyUnstarted(p);
        return nullptr;
    }
    gst_bin_add(GST_BIN(p->pipeline), p->webrtc);
    g_object_set(p->webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    for (const std::string& server : config.stunServers) {
        std::string url = stunUrl(server);
        if (url.empty()) continue;
        g_object_set(p->webrtc, "stun-server", url.c_str(), nullptr);
        break;
    }
    setUpIce(p->webrtc, config.localAddress, error);
    // A peer holds itself once per handler; the reaper's disconnects let go.
    hold(p);
    g_signal_connect_data(p->webrtc, "notify::connection-state",
                          G_CALLBACK(onConnectionStateNotify), p, peerHandlerGone,
                          GConnectFlags(0));
    // Every channel the other device opens is told to the link, on either
    // side: the link decides which one it takes and ends on any other.
    hold(p);
    g_signal_connect_data(p->webrtc, "on-data-channel", G_CALLBACK(onDataChannelSignal), p,
                          peerHandlerGone, GConnectFlags(0));
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(p->pipeline));
    p->busWatch = gst_bus_create_watch(bus);
    gst_object_unref(bus);
    hold(p);
    g_source_set_callback(p->busWatch, (GSourceFunc)(void (*)())onBusMessage, p, peerWatchGone);
    g_source_attach(p->busWatch, gContext);
    if (error.empty() &&
        gst_element_set_state(p->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        error = kNoSetUp;
    if (!error.empty()) {
        // Nothing else holds it yet: the handlers' references go with it.
        p->closing.store(true);
        destroyUnstarted(p);
        return nullptr;
    }
    gLive.fetch_add(1);
    return (Rtc::Peer*)p;
}

Rtc::Channel* createChannel(Rtc::Peer* peer, const Rtc::ChannelConfig& config, std::string& error) {
    GstPeer* p = self(peer);
    GstStructure* options =
        config.negotiated
            ? gst_structure_new("options", "ordered", G_TYPE_BOOLEAN, TRUE, "negotiated",
                                G_TYPE_BOOLEAN, TRUE, "id", G_TYPE_INT, config.id, nullptr)
            : gst_structure_new("options", "ordered", G_TYPE_BOOLEAN, TRUE, nullptr);
    GstWebRTCDataChannel* object = nullptr;
    Element webrtc(p);
    if (webrtc.e)
        g_signal_emit_by_name(webrtc.e, "create-data-channel", config.label, options, &object);
    gst_structure_free(options);
    if (!object) {
        error = kNoSetUp;
        return nullptr;
    }
    watchDtls(p, webrtc.e);
    return handle(addChannel(p, object, config.label));
}

bool makeOffer(Rtc::Peer* peer, std::string& error) {
    Element webrtc(self(peer));
    GstWebRTCSessionDescription* offer = nullptr;
    if (!webrtc.e) error = kNoSetUp;
    if (!webrtc.e || !ask(webrtc.e, "create-offer", nullptr, "offer", &offer, error)) return false;
    bool ok = ask(webrtc.e, "set-local-description", offer, nullptr, nullptr, error);
    gst_webrtc_session_description_free(offer);
    return ok;
}

bool acceptOffer(Rtc::Peer* peer, const std::string& text, std::string& error) {
    Element webrtc(self(peer));
    GstWebRTCSessionDescription* offer = parseDescription(text, GST_WEBRTC_SDP_TYPE_OFFER, error);
    if (!offer) return false;
    if (!webrtc.e) {
        gst_webrtc_session_description_free(offer);
        error = kNoSetUp;
        return false;
    }
    GstPeer* p = self(peer);
    bool ok = described(p, text, error) &&
              ask(webrtc.e, "set-remote-description", offer, nullptr, nullptr, error);
    gst_webrtc_session_description_free(offer);
    GstWebRTCSessionDescription* answer = nullptr;
    if (!ok || !ask(webrtc.e, "create-answer", nullptr, "answer", &answer, error)) return false;
    ok = ask(webrtc.e, "set-local-description", answer, nullptr, nullptr, error);
    gst_webrtc_session_description_free(answer);
    if (ok) watchDtls(p, webrtc.e);
    return ok;
}

bool setAnswer(Rtc::Peer* peer, const std::string& text, std::string& error) {
    Element webrtc(self(peer));
    GstWebRTCSessionDescription* answer = parseDescription(text, GST_WEBRTC_SDP_TYPE_ANSWER, error);
    if (!answer) return false;
    bool ok = webrtc.e && described(self(peer), text, error) &&
              ask(webrtc.e, "set-remote-description", answer, nullptr, nullptr, error);
    if (!webrtc.e) error = kNoSetUp;
    gst_webrtc_session_description_free(answer);
    if (ok) watchDtls(self(peer), webrtc.e);
    return ok;
}

bool gatheringComplete(Rtc::Peer* peer) {
    Element webrtc(self(peer));
    GstWebRTCICEGatheringState s = GST_WEBRTC_ICE_GATHERING_STATE_NEW;
    if (!webrtc.e) return true;  // closed: there is nothing more to wait for
    g_object_get(webrtc.e, "ice-gathering-state", &s, nullptr);
    return s == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE;
}

std::string localDescription(Rtc::Peer* peer) {
    Element webrtc(self(peer));
    GstWebRTCSessionDescription* d = nullptr;
    if (webrtc.e) g_object_get(webrtc.e, "local-description", &d, nullptr);
    if (!d) return {};
    std::string out;
    if (gchar* text = gst_sdp_message_as_text(d->sdp)) {
        out = text;
        g_free(text);
    }
    gst_webrtc_session_description_free(d);
    return out;
}

bool send(Rtc::Channel* channel, const uint8_t* data, size_t size, bool text) {
    // webrtcbin marks empty messages with each other's protocol ids, so the
    // link never sends one: an empty duel message is its flag byte.
    SDL_assert(size > 0);
    GstChannel* c = self(channel);
    if (!c || !data || size == 0) return false;
    GstPeer* p = c->peer;
    GstWebRTCDataChannel* object = nullptr;
    {
        std::lock_guard<std::mutex> lock(p->m);
        if (!p->closing.load() && c->object)
            object = GST_WEBRTC_DATA_CHANNEL(g_object_ref(c->object));
    }
    if (!object) return false;
    GError* error = nullptr;
    gboolean sent;
    if (text) {
        std::string line((const char*)data, size);
        sent = gst_webrtc_data_channel_send_string_full(object, line.c_str(), &error);
    } else {
        GBytes* bytes = g_bytes_new(data, size);
        sent = gst_webrtc_data_channel_send_data_full(object, bytes, &error);
        g_bytes_unref(bytes);
    }
    g_clear_error(&error);
    g_object_unref(object);
    return sent;
}

void closePeer(Rtc::Peer* peer) {
    GstPeer* p = self(peer);
    if (p->closing.exchange(true)) return;
    hold(p);
    std::thread(reap, p).detach();
}

void endAtOnce(GstPeer* p) {
    p->hurried.store(true);
    closePeer((Rtc::Peer*)p);
}

}  // namespace

const Rtc::Backend kBackend = {
    "webrtc",          createPeer,       createChannel, makeOffer, acceptOffer, setAnswer,
    gatheringComplete, localDescription, send,          retain,    release,     closePeer,
};

std::string stunUrl(const std::string& server) {
    const std::string scheme = "stun:";
    if (server.compare(0, scheme.size(), scheme) != 0) return {};
    std::string rest = server.substr(scheme.size());
    if (rest.compare(0, 2, "//") == 0) rest.erase(0, 2);
    size_t colon = rest.rfind(':');
    if (rest.empty() || colon == 0 || colon == std::string::npos || colon + 1 == rest.size())
        return {};
    for (size_t i = colon + 1; i < rest.size(); ++i)
        if (rest[i] < '0' || rest[i] > '9') return {};
    for (char ch : rest)
        if (ch <= ' ' || ch == '/' || ch == '@' || ch == '?' || ch == '#') return {};
    return "stun://" + rest;
}

namespace Test {

void connectionState(Rtc::Peer* peer, int gstState) { peerState(self(peer), gstState); }
GstWebRTCDataChannel* channelObject(Rtc::Channel* channel) { return self(channel)->object; }
void onOpen(Rtc::Channel* channel) { onOpenSignal(self(channel)->object, self(channel)); }
void onClose(Rtc::Channel* channel) { onCloseSignal(self(channel)->object, self(channel)); }

void onData(Rtc::Channel* channel, const void* data, size_t size) {
    GBytes* bytes = data ? g_bytes_new(data, size) : nullptr;
    onDataSignal(self(channel)->object, bytes, self(channel));
    if (bytes) g_bytes_unref(bytes);
}

void onString(Rtc::Channel* channel, const char* text) {
    onStringSignal(self(channel)->object, const_cast<gchar*>(text), self(channel));
}

void onError(Rtc::Channel* channel, const char* message) {
    GError* error = g_error_new_literal(GST_LIBRARY_ERROR, GST_LIBRARY_ERROR_FAILED, message);
    onErrorSignal(self(channel)->object, error, self(channel));
    g_error_free(error);
}

void trust(Rtc::Peer* peer) { self(peer)->trust.store(kProven); }
void keep(Rtc::Peer* peer) { hold(self(peer)); }
void letGo(Rtc::Peer* peer) { unhold(self(peer)); }

void requireElement(const char* name) { gExtraElement.store(name); }
void setPromiseMs(int ms) { gPromiseMs.store(ms > 0 ? ms : kPromiseMs); }
void slowNextStep(int ms) { gNextStepMs.store(ms); }
int livePeers() { return gLive.load(); }

}  // namespace Test

}  // namespace RtcGst

const Rtc::Backend& Rtc::webrtcBackend() { return RtcGst::kBackend; }
