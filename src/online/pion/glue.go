// The duel link's WebRTC stack on Windows: pion's peer connection behind a
// handful of C functions, and pion's callbacks handed on, in the order they
// came, as events to the one C function the game registers. Whatever the
// link decides about those events is decided on the C++ side.
package main

/*
#include <stdint.h>
#include <stddef.h>
#include <stdlib.h>

// One event of a peer, as the game takes it:
// tag    the game's own record of the peer
// kind   kPeerState, kDataChannel, kOpen, kClosed, kMessage, kError, kRefused
// channel the channel's number (0 for none)
// value  the peer state (pion's numbering), or 1 for a text message
typedef void (*korvanth_pion_sink)(uintptr_t tag, int kind, int channel, int value,
                                   const void* data, size_t size, const char* label);

static void korvanthCallSink(korvanth_pion_sink sink, uintptr_t tag, int kind, int channel, int value,
                             const void* data, size_t size, const char* label) {
	sink(tag, kind, channel, value, data, size, label);
}
*/
import "C"

import (
	"net"
	"strings"
	"sync"
	"time"
	"unsafe"

	"github.com/pion/ice/v2"
	"github.com/pion/webrtc/v3"
)

const (
	kPeerState   = 0
	kDataChannel = 1
	kOpen        = 2
	kClosed      = 3
	kMessage     = 4
	kError       = 5
	// The DTLS handshake failed after the other device showed its
	// certificate: pion found it does not match the description's
	// fingerprint (or could not read it).
	kRefused = 6
)

type event struct {
	kind    int
	channel int
	value   int
	data    []byte
	label   string
}

type peer struct {
	tag    C.uintptr_t
	pc     *webrtc.PeerConnection
	events chan event
	done   chan struct{}   // closed when the peer is torn down
	ended  chan struct{}   // closed when the last event has left
	mu     sync.Mutex
	chans  []*webrtc.DataChannel
}

var (
	gSink     C.korvanth_pion_sink
	gMu       sync.Mutex
	gPeers    = map[int]*peer{}
	gChannels = map[int]*webrtc.DataChannel{}
	gNext     = 1
)

func (p *peer) push(e event) {
	select {
	case p.events <- e:
	case <-p.done:
	}
}

// Hands the events to the game one at a time, so the game sees them in
// the order pion raised them, until the peer is torn down.
func (p *peer) deliver() {
	defer close(p.ended)
	for {
		select {
		case <-p.done:
			return
		case e := <-p.events:
			var data unsafe.Pointer
			if len(e.data) > 0 {
				data = unsafe.Pointer(&e.data[0])
			}
			var label *C.char
			if e.label != "" {
				label = C.CString(e.label)
			}
			C.korvanthCallSink(gSink, p.tag, C.int(e.kind), C.int(e.channel), C.int(e.value), data,
				C.size_t(len(e.data)), label)
			C.free(unsafe.Pointer(label))
		}
	}
}

func findPeer(id C.int) *peer {
	gMu.Lock()
	defer gMu.Unlock()
	return gPeers[int(id)]
}

func findChannel(id C.int) *webrtc.DataChannel {
	gMu.Lock()
	defer gMu.Unlock()
	return gChannels[int(id)]
}

func errorText(err error) *C.char {
	if err == nil {
		return nil
	}
	return C.CString(err.Error())
}

// Numbers the channel and passes its events on.
func (p *peer) watch(dc *webrtc.DataChannel, inBand bool) int {
	gMu.Lock()
	id := gNext
	gNext++
	gChannels[id] = dc
	gMu.Unlock()
	p.mu.Lock()
	p.chans = append(p.chans, dc)
	p.mu.Unlock()
	if inBand {
		p.push(event{kind: kDataChannel, channel: id, label: dc.Label()})
	}
	dc.OnOpen(func() { p.push(event{kind: kOpen, channel: id}) })
	dc.OnClose(func() { p.push(event{kind: kClosed, channel: id}) })
	dc.OnError(func(err error) { p.push(event{kind: kError, channel: id, label: err.Error()}) })
	dc.OnMessage(func(m webrtc.DataChannelMessage) {
		text := 0
		if m.IsString {
			text = 1
		}
		p.push(event{kind: kMessage, channel: id, value: text, data: m.Data})
	})
	return id
}

//export korvanthPionStart
func korvanthPionStart(sink C.korvanth_pion_sink) {
	gSink = sink
}

// A new peer connection: the STUN servers ("stun:host:port", empty for
// none) and, when not empty, the only local addresses (comma-separated)
// its candidates may use. Gives the peer's number, or 0 with *failure set.
//
//export korvanthPionPeer
func korvanthPionPeer(tag C.uintptr_t, stun0, stun1, addresses *C.char, failure **C.char) C.int {
	var settings webrtc.SettingEngine
	settings.SetICEMulticastDNSMode(ice.MulticastDNSModeDisabled)
	settings.SetNetworkTypes([]webrtc.NetworkType{webrtc.NetworkTypeUDP4, webrtc.NetworkTypeUDP6})
	if only := C.GoString(addresses); only != "" {
		allowed := map[string]bool{}
		loopback := false
		for _, a := range strings.Split(only, ",") {
			ip := net.ParseIP(a)
			if ip == nil {
				continue
			}
			allowed[ip.String()] = true
			loopback = loopback || ip.IsLoopback()
		}
		settings.SetIPFilter(func(ip net.IP) bool { return allowed[ip.String()] })
		settings.SetIncludeLoopbackCandidate(loopback)
	}
	var config webrtc.Configuration
	for _, s := range []string{C.GoString(stun0), C.GoString(stun1)} {
		if s != "" {
			config.ICEServers = append(config.ICEServers, webrtc.ICEServer{URLs: []string{s}})
		}
	}
	pc, err := webrtc.NewAPI(webrtc.WithSettingEngine(settings)).NewPeerConnection(config)
	if err != nil {
		*failure = errorText(err)
		return 0
	}
	p := &peer{tag: tag, pc: pc, events: make(chan event, 256), done: make(chan struct{}), ended: make(chan struct{})}
	dtls := pc.SCTP().Transport()
	pc.OnConnectionStateChange(func(s webrtc.PeerConnectionState) {
		if s == webrtc.PeerConnectionStateFailed && dtls.State() == webrtc.DTLSTransportStateFailed &&
			len(dtls.GetRemoteCertificate()) > 0 {
			p.push(event{kind: kRefused})
		}
		p.push(event{kind: kPeerState, value: int(s)})
	})
	pc.OnDataChannel(func(dc *webrtc.DataChannel) { p.watch(dc, true) })
	go p.deliver()
	gMu.Lock()
	id := gNext
	gNext++
	gPeers[id] = p
	gMu.Unlock()
	return C.int(id)
}

// A data channel the game opens: in band, or negotiated with the id given.
// Gives its number, or 0 with *failure set.
//
//export korvanthPionChannel
func korvanthPionChannel(peerID C.int, label *C.char, negotiated C.int, id C.int, failure **C.char) C.int {
	p := findPeer(peerID)
	if p == nil {
		*failure = C.CString("no such peer")
		return 0
	}
	ordered := true
	init := webrtc.DataChannelInit{Ordered: &ordered}
	if negotiated != 0 {
		yes := true
		stream := uint16(id)
		init.Negotiated = &yes
		init.ID = &stream
	}
	dc, err := p.pc.CreateDataChannel(C.GoString(label), &init)
	if err != nil {
		*failure = errorText(err)
		return 0
	}
	return C.int(p.watch(dc, false))
}

// The hosting device: makes the offer its local description. Null, or what failed.
//
//export korvanthPionOffer
func korvanthPionOffer(peerID C.int) *C.char {
	p := findPeer(peerID)
	if p == nil {
		return C.CString("no such peer")
	}
	offer, err := p.pc.CreateOffer(nil)
	if err == nil {
		err = p.pc.SetLocalDescription(offer)
	}
	return errorText(err)
}

// The guest: takes the offer and makes the answer its local description.
//
//export korvanthPionAccept
func korvanthPionAccept(peerID C.int, sdp *C.char) *C.char {
	p := findPeer(peerID)
	if p == nil {
		return C.CString("no such peer")
	}
	err := p.pc.SetRemoteDescription(webrtc.SessionDescription{Type: webrtc.SDPTypeOffer, SDP: C.GoString(sdp)})
	if err != nil {
		return errorText(err)
	}
	answer, err := p.pc.CreateAnswer(nil)
	if err == nil {
		err = p.pc.SetLocalDescription(answer)
	}
	return errorText(err)
}

// The hosting device: takes the guest's answer.
//
//export korvanthPionAnswer
func korvanthPionAnswer(peerID C.int, sdp *C.char) *C.char {
	p := findPeer(peerID)
	if p == nil {
		return C.CString("no such peer")
	}
	return errorText(p.pc.SetRemoteDescription(webrtc.SessionDescription{Type: webrtc.SDPTypeAnswer, SDP: C.GoString(sdp)}))
}

//export korvanthPionGathered
func korvanthPionGathered(peerID C.int) C.int {
	p := findPeer(peerID)
	if p == nil || p.pc.ICEGatheringState() == webrtc.ICEGatheringStateComplete {
		return 1
	}
	return 0
}

// The local description with the candidates gathered so far (to be freed
// by the caller); null when there is none.
//
//export korvanthPionDescription
func korvanthPionDescription(peerID C.int) *C.char {
	p := findPeer(peerID)
	if p == nil {
		return nil
	}
	d := p.pc.LocalDescription()
	if d == nil {
		return nil
	}
	return C.CString(d.SDP)
}

//export korvanthPionSend
func korvanthPionSend(channelID C.int, data unsafe.Pointer, size C.size_t, text C.int) C.int {
	dc := findChannel(channelID)
	if dc == nil {
		return 0
	}
	bytes := C.GoBytes(data, C.int(size))
	var err error
	if text != 0 {
		err = dc.SendText(string(bytes))
	} else {
		err = dc.Send(bytes)
	}
	if err != nil {
		return 0
	}
	return 1
}

// Tears the peer down and returns once no event of it is under way or to
// come: what was sent leaves first (for at most flushMs), then the channels
// close (for at most closeMs), then the connection.
//
//export korvanthPionClose
func korvanthPionClose(peerID C.int, flushMs, closeMs C.int) {
	gMu.Lock()
	p := gPeers[int(peerID)]
	delete(gPeers, int(peerID))
	gMu.Unlock()
	if p == nil {
		return
	}
	p.mu.Lock()
	chans := append([]*webrtc.DataChannel(nil), p.chans...)
	p.mu.Unlock()
	waitFor(time.Duration(flushMs)*time.Millisecond, func() bool {
		for _, dc := range chans {
			if dc.ReadyState() == webrtc.DataChannelStateOpen && dc.BufferedAmount() > 0 {
				return false
			}
		}
		return true
	})
	// A hurried teardown (the link refused the other device) says no goodbye.
	if closeMs > 0 {
		for _, dc := range chans {
			dc.Close()
		}
	}
	waitFor(time.Duration(closeMs)*time.Millisecond, func() bool {
		for _, dc := range chans {
			if dc.ReadyState() != webrtc.DataChannelStateClosed {
				return false
			}
		}
		return true
	})
	p.pc.Close()
	close(p.done)
	<-p.ended
	gMu.Lock()
	for id, dc := range gChannels {
		for _, own := range chans {
			if dc == own {
				delete(gChannels, id)
			}
		}
	}
	gMu.Unlock()
}

func waitFor(limit time.Duration, done func() bool) {
	for waited := time.Duration(0); waited < limit && !done(); waited += 10 * time.Millisecond {
		time.Sleep(10 * time.Millisecond)
	}
}

func main() {}
