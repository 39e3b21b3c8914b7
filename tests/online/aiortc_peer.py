#!/usr/bin/env python3
"""An independent duel peer on aiortc, for the interop tests.

    aiortc_peer.py --site URL --role host|guest [--code CODE] [--duel ...]

It finds the other device through the stand-in site's duel endpoint exactly
as the game does (host: host the room with the offer and poll for the
answer; guest: join with a code, take the offer, post the answer), and
speaks on the "duel" channel and the negotiated "chat" channel (id 7).
With --duel it plays a duel against a game process:

  Hello both ways, five Ping/Pong round trips, the host's Start (as host it
  sends one built from a settings block and a hall of fame a game wrote; as
  guest it checks the layout of the game's), Accept, some hundred frames of
  inputs of its role with a pause in them, the chat name and a line both
  ways, and a normal Quit.

Without --duel it only checks the link: once the "duel" channel is open it
sends Hello, then sends back every whole duel message it gets; on "chat" it
sends its name and answers every line with the same line; a Quit ends it,
after it was sent back. With --flood N it opens N channels of its own
instead, once the link is open, and keeps the link up for --timeout seconds
or until the other device ends it.

It uses no STUN server and offers only 127.0.0.1: Debian's aioice leaves the
loopback address out of its host addresses, so that lookup is replaced here.
Every step prints one "interop: ..." line; it ends with "interop: done" and
exit status 0 only when all passed, else with "interop: failed: ...".
"""
import argparse
import asyncio
import json
import os
import random
import struct
import sys
import time
import urllib.parse
import urllib.request
import zlib

VERSION = b"1.35-1"
SETTINGS_SIZE = 1592
HALL_OF_FAME_SIZE = 660824
CHUNK = 16000
PAUSE_KEY = 40            # the P key: player one's pause in the default bindings
GUEST_PLAY_ON = 0x800     # the guest's button that reads as the P key
START_HEAD = 1626


def say(text):
    print("interop: " + text, flush=True)


class Failure(Exception):
    pass


def fail(text):
    raise Failure(text)


def loopback_only():
    import aioice.ice
    import aiortc.rtcicetransport
    aioice.ice.get_host_addresses = lambda use_ipv4, use_ipv6: ["127.0.0.1"] if use_ipv4 else []
    aiortc.rtcicetransport.RTCIceGatherer.getDefaultIceServers = classmethod(lambda cls: [])


def candidate_addresses(sdp):
    found = []
    for line in sdp.splitlines():
        if line.startswith("a=candidate:"):
            fields = line.split()
            if len(fields) > 4:
                found.append(fields[4])
    return found


def check_candidates(which, sdp):
    addresses = candidate_addresses(sdp)
    if not addresses:
        fail("the %s holds no candidate" % which)
    others = [a for a in addresses if a != "127.0.0.1"]
    if others:
        fail("the %s offers addresses other than 127.0.0.1: %s" % (which, ", ".join(others)))
    say("the %s offers %d candidates, all on 127.0.0.1" % (which, len(addresses)))


class Site:
    def __init__(self, base):
        self.endpoint = base.rstrip("/") + "/api/duel.php"
        # The stand-in is on this machine: never through a proxy.
        self.opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))

    def _call(self, request):
        try:
            with self.opener.open(request, timeout=10) as reply:
                return reply.status, reply.read().decode("utf-8", "replace")
        except urllib.error.HTTPError as e:
            return e.code, e.read().decode("utf-8", "replace")
        except OSError as e:
            fail("no connection to the site: %s" % e)

    def post(self, fields):
        body = json.dumps(fields, separators=(",", ":")).encode()
        request = urllib.request.Request(self.endpoint, data=body, method="POST",
                                         headers={"Content-Type": "application/json"})
        return self._call(request)

    def get(self, query):
        return self._call(urllib.request.Request(self.endpoint + "?" + urllib.parse.urlencode(query)))


def json_of(status, text, wanted, what):
    if status != wanted:
        fail("%s: the site answered %d %s" % (what, status, text[:200]))
    try:
        return json.loads(text)
    except ValueError:
        fail("%s: the site's answer is no JSON: %s" % (what, text[:200]))


async def in_thread(function, *args):
    return await asyncio.get_running_loop().run_in_executor(None, function, *args)


class Link:
    """The duel channel's messages, chunked and reassembled as the game does."""

    def __init__(self):
        self.channel = None
        self.opened = asyncio.Event()
        self.closed = asyncio.Event()
        self.inbox = asyncio.Queue()
        self.parts = bytearray()
        self.chunks_in = 0

    def watch(self, channel):
        self.channel = channel
        if channel.readyState == "open":
            self.opened.set()
        channel.on("open", self.opened.set)
        channel.on("close", self.closed.set)
        channel.on("message", self.arrived)

    def arrived(self, data):
        if isinstance(data, str) or len(data) == 0:
            return
        if len(data) > CHUNK + 1:
            self.inbox.put_nowait(Failure("a chunk of %d bytes arrived, more than %d" % (len(data), CHUNK + 1)))
            return
        self.chunks_in += 1
        self.parts += data[1:]
        if data[0] == 0:
            self.inbox.put_nowait(bytes(self.parts))
            self.parts = bytearray()

    def send(self, message):
        # Every chunk holds its flag byte: nothing empty goes on the wire.
        if not message:
            self.channel.send(b"\x00")
        for at in range(0, len(message), CHUNK):
            more = 1 if at + CHUNK < len(message) else 0
            self.channel.send(bytes([more]) + message[at:at + CHUNK])

    async def next(self, timeout, what):
        try:
            message = await asyncio.wait_for(self.inbox.get(), timeout)
        except asyncio.TimeoutError:
            fail("no %s came within %d s" % (what, timeout))
        if isinstance(message, Failure):
            raise message
        return message

    async def next_of(self, kinds, timeout, what):
        """The next message of one of kinds; others on the way are passed over."""
        deadline = time.monotonic() + timeout
        while True:
            message = await self.next(max(0.1, deadline - time.monotonic()), what)
            if message[:1] in kinds:
                return message
            if message[:1] == b"Q":
                fail("the other device quit (%r) while this one waited for %s" % (message, what))


class Chat:
    def __init__(self, echo):
        self.echo = echo
        self.channel = None
        self.opened = asyncio.Event()
        self.their_name = None
        self.lines = []
        self.line_came = asyncio.Event()

    def watch(self, channel):
        self.channel = channel
        channel.on("open", self.opened.set)
        channel.on("message", self.arrived)

    def arrived(self, data):
        if not isinstance(data, str):
            return
        if self.echo:
            say("chat " + data)
            self.channel.send(data)
            return
        try:
            message = json.loads(data)
        except ValueError:
            say("a chat message that is no JSON: %r" % data)
            return
        if message.get("t") == "name":
            self.their_name = message.get("n")
            say("the other player's chat name: %r" % self.their_name)
        elif message.get("t") == "m":
            self.lines.append(message.get("x"))
            say("the other player says: %r" % message.get("x"))
            self.line_came.set()

    def send(self, kind, key, text):
        self.channel.send(json.dumps({"t": kind, key: text}, separators=(",", ":"), ensure_ascii=True))


def hello():
    return b"H" + struct.pack("<H", len(VERSION)) + VERSION


def check_hello(message):
    if len(message) < 3:
        fail("a Hello without its count")
    count = struct.unpack_from("<H", message, 1)[0]
    text = message[3:3 + count]
    # After the version the game's digest may follow, which this peer takes
    # as the same game's: a count of 32 and its bytes.
    rest = message[3 + count:]
    digest = len(rest) == 34 and struct.unpack_from("<H", rest)[0] == 32
    if text != VERSION or not (rest == b"" or digest):
        fail("the other device's Hello is %r, not version %r" % (message, VERSION))
    say("Hello came with version %s" % text.decode())


def start_message(settings, image, delay):
    seeds = [random.getrandbits(32) for _ in range(5)]
    base = random.getrandbits(31)
    return (b"S" + struct.pack("<5IIB", *seeds, base, delay) + struct.pack("<I", len(settings)) + settings
            + struct.pack("<I", len(image)) + image)


def check_start(message):
    if len(message) < START_HEAD:
        fail("the Start is %d bytes, shorter than its head of %d" % (len(message), START_HEAD))
    delay = message[25]
    settings_size = struct.unpack_from("<I", message, 26)[0]
    if settings_size != SETTINGS_SIZE:
        fail("the Start's settings size is %d, not %d" % (settings_size, SETTINGS_SIZE))
    image_size = struct.unpack_from("<I", message, 1622)[0]
    if len(message) != START_HEAD + image_size:
        fail("the Start is %d bytes, but its head promises %d" % (len(message), START_HEAD + image_size))
    try:
        inflated = zlib.decompress(message[START_HEAD:])
    except zlib.error as e:
        fail("the Start's hall of fame does not inflate: %s" % e)
    if len(inflated) != HALL_OF_FAME_SIZE:
        fail("the Start's hall of fame inflates to %d bytes, not %d" % (len(inflated), HALL_OF_FAME_SIZE))
    if not 3 <= delay <= 15:
        fail("the Start's input delay is %d frames, outside 3..15" % delay)
    say("the Start has the layout: %d bytes, settings %d, a hall of fame of %d bytes inflating to %d, delay %d"
        % (len(message), settings_size, image_size, len(inflated), delay))
    return delay


def frame_input(guest, frame, pressed):
    if guest:
        return b"I" + struct.pack("<IHhhB", frame, GUEST_PLAY_ON if pressed else 0, 400, 300, 0)
    keys = bytearray(13)
    if pressed:
        keys[PAUSE_KEY // 8] |= 1 << (PAUSE_KEY % 8)
    return b"I" + struct.pack("<I", frame) + bytes(keys) + struct.pack("<hhBb", 400, 300, 0, 0)


async def handshake(args, link, guest):
    link.send(hello())
    say("Hello sent")
    if guest:
        check_hello(await link.next_of([b"H"], 20, "Hello"))
        pings = 0
        while True:
            message = await link.next_of([b"P", b"S"], 20, "Ping or Start")
            if message[:1] == b"P":
                link.send(b"p")
                pings += 1
                continue
            if pings != 5:
                fail("the Start came after %d Pings, not five" % pings)
            say("five Pings answered with Pongs")
            delay = check_start(message)
            link.send(b"A")
            say("Accept sent")
            return delay
    check_hello(await link.next_of([b"H"], 20, "Hello"))
    best = None
    for _ in range(5):
        sent = time.monotonic()
        link.send(b"P")
        await link.next_of([b"p"], 20, "Pong")
        trip = int((time.monotonic() - sent) * 1000)
        best = trip if best is None else min(best, trip)
    delay = 3 + min(12, max(0, best * 60 // 2000))
    say("five Pings answered, the best round trip %d ms, input delay %d" % (best, delay))
    settings = open(args.settings, "rb").read()
    image = open(args.hall_of_fame, "rb").read()
    if len(settings) != SETTINGS_SIZE:
        fail("%s is %d bytes, not a settings block of %d" % (args.settings, len(settings), SETTINGS_SIZE))
    if len(zlib.decompress(image)) != HALL_OF_FAME_SIZE:
        fail("%s does not inflate to a hall of fame of %d bytes" % (args.hall_of_fame, HALL_OF_FAME_SIZE))
    if args.stored:
        # The same hall of fame without compression: the Start then needs
        # dozens of chunks.
        image = zlib.compress(zlib.decompress(image), 0)
    message = start_message(settings, image, delay)
    check_start(message)
    link.send(message)
    say("Start sent in %d chunks" % ((len(message) + CHUNK - 1) // CHUNK))
    await link.next_of([b"A"], 20, "Accept")
    say("Accept came")
    return delay


async def lockstep(args, link, chat, guest, delay):
    """Plays frames as the game does: at each frame boundary e it sends its
    input for frame e + delay and then waits for the other device's input of
    frame e. It pauses the game early and plays on once the other side's chat
    line came. True when the other device quit normally first."""
    other_size = 24 if guest else 12
    expected = delay          # the other device's next frame
    received = 0
    pause_at = 60
    resume_at = None
    deadline = time.monotonic() + args.timeout
    e = 0
    while True:
        sent = e + delay
        pressed = pause_at <= sent < pause_at + 5 or (resume_at is not None and resume_at <= sent < resume_at + 5)
        link.send(frame_input(guest, sent, pressed))
        if sent == pause_at:
            say("pausing the game at frame %d" % sent)
        while e >= delay and expected <= e:
            message = await link.next(max(0.1, deadline - time.monotonic()), "FrameInput of frame %d" % e)
            kind = message[:1]
            if kind == b"Q":
                if message[:2] == b"Q\x01" and chat.lines and received >= args.frames // 2:
                    say("the other device quit normally after %d frames" % received)
                    return True
                fail("the other device quit (%r) after %d frames" % (message, received))
            if kind == b"H":
                fail("a second Hello during the duel")
            if kind != b"I":
                continue
            if len(message) != other_size:
                fail("a FrameInput of %d bytes, not the %s's %d"
                     % (len(message), "host" if guest else "guest", other_size))
            frame = struct.unpack_from("<I", message, 1)[0]
            if frame != expected:
                fail("the FrameInput of frame %d came where %d was due" % (frame, expected))
            expected += 1
            received += 1
            if received % 100 == 0:
                say("%d FrameInputs came" % received)
        if chat.lines and resume_at is None:
            resume_at = max(sent + 1, pause_at + 30)
            say("the other side's line came by frame %d; the duel plays on from frame %d" % (e, resume_at))
        if resume_at is not None and received >= args.frames and e >= resume_at + 60:
            break
        if time.monotonic() > deadline:
            fail("the other side's chat line never came (%d frames played)" % received)
        e += 1
    say("%d FrameInputs of the other role came in order, the last of frame %d" % (received, expected - 1))
    return False


async def echo(args, link):
    link.send(hello())
    while True:
        message = await link.next(args.timeout, "duel message")
        say("message %d %s" % (len(message), message[:1].decode("latin-1")))
        link.send(message)
        if message[:1] == b"Q":
            break
    await asyncio.sleep(0.5)


async def flood(args, pc, link):
    """Opens channel after channel of its own, as fast as aiortc lets it, then
    keeps the link up until the other device ends it or the time is up."""
    opened = 0
    for i in range(args.flood):
        pc.createDataChannel("flood%d" % i, ordered=True)
        opened += 1
        if i % 100 == 99:
            await asyncio.sleep(0)
            if pc.connectionState in ("closed", "failed"):
                break
    say("opened %d channels of its own" % opened)
    deadline = time.monotonic() + args.timeout
    while link.channel.readyState == "open" and time.monotonic() < deadline:
        await asyncio.sleep(0.05)
    say("the duel channel is %s" % link.channel.readyState)


async def quit_duel(link):
    link.send(b"Q\x01")
    until = time.monotonic() + 1.0
    while link.channel.bufferedAmount > 0 and time.monotonic() < until:
        await asyncio.sleep(0.02)
    say("Quit sent")
    # Let the last chunks reach the other device before the link goes.
    await asyncio.sleep(0.5)


async def connect_as_host(args, site, pc):
    from aiortc import RTCSessionDescription
    offer = await pc.createOffer()
    await pc.setLocalDescription(offer)
    sdp = pc.localDescription.sdp
    check_candidates("offer", sdp)
    status, text = await in_thread(site.post, {"action": "host", "name": args.name, "offer": sdp, "public": True})
    room = json_of(status, text, 201, "host")
    code, token = room.get("code"), room.get("token")
    if not code or not token:
        fail("the site's host answer lacks the code or token: %s" % text)
    say("hosting room %s" % code)
    deadline = time.monotonic() + args.timeout
    while True:
        status, text = await in_thread(site.get, {"action": "poll", "code": code, "token": token})
        answer = json_of(status, text, 200, "poll").get("answer")
        if answer:
            break
        if time.monotonic() > deadline:
            fail("no answer came to room %s" % code)
        await asyncio.sleep(0.5)
    check_candidates("answer", answer)
    await pc.setRemoteDescription(RTCSessionDescription(sdp=answer, type="answer"))
    say("the answer is set")


async def listed_code(site, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        status, text = await in_thread(site.get, {"action": "list"})
        if status == 200:
            rooms = json.loads(text)
            if rooms:
                return rooms[0]["code"]
        await asyncio.sleep(0.2)
    fail("no room was listed within %d s" % timeout)


async def connect_as_guest(args, site, pc):
    from aiortc import RTCSessionDescription
    code = args.code or await listed_code(site, args.timeout)
    status, text = await in_thread(site.get, {"action": "room", "code": code})
    offer = json_of(status, text, 200, "room").get("offer")
    if not offer:
        fail("room %s has no offer" % code)
    check_candidates("offer", offer)
    await pc.setRemoteDescription(RTCSessionDescription(sdp=offer, type="offer"))
    await pc.setLocalDescription(await pc.createAnswer())
    sdp = pc.localDescription.sdp
    check_candidates("answer", sdp)
    status, text = await in_thread(site.post, {"action": "answer", "code": code, "answer": sdp})
    if not json_of(status, text, 200, "answer").get("gtoken"):
        fail("the site's answer reply lacks the guest token: %s" % text)
    say("joined room %s" % code)


async def duel(args):
    loopback_only()
    from aiortc import RTCConfiguration, RTCPeerConnection
    guest = args.role == "guest"
    site = Site(args.site)
    pc = RTCPeerConnection(RTCConfiguration(iceServers=[]))
    link, chat = Link(), Chat(not args.duel)
    try:
        chat.watch(pc.createDataChannel("chat", negotiated=True, id=7, ordered=True))
        if guest:
            @pc.on("datachannel")
            def on_channel(channel):
                if channel.label == "duel":
                    link.watch(channel)
            await connect_as_guest(args, site, pc)
        else:
            link.watch(pc.createDataChannel("duel", ordered=True))
            await connect_as_host(args, site, pc)
        try:
            await asyncio.wait_for(link.opened.wait(), 30)
            await asyncio.wait_for(chat.opened.wait(), 10)
        except asyncio.TimeoutError:
            fail("the channels did not open (ICE %s, connection %s)" % (pc.iceConnectionState, pc.connectionState))
        say("the duel and chat channels are open (chat id %d)" % chat.channel.id)
        chat.send("name", "n", args.name)
        say("chat name sent")
        if args.flood:
            await flood(args, pc, link)
            return
        if not args.duel:
            await echo(args, link)
            return
        delay = await handshake(args, link, guest)
        chat.send("m", "x", args.line)
        say("chat line sent")
        they_quit = await lockstep(args, link, chat, guest, delay)
        if chat.their_name is None:
            fail("the other side's chat name never came")
        if not they_quit:
            await quit_duel(link)
    finally:
        await pc.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--site", required=True, help="the stand-in site's base address")
    parser.add_argument("--role", required=True, choices=["host", "guest"])
    parser.add_argument("--code", help="the guest joins this room (default: the first listed)")
    parser.add_argument("--settings", help="the host's settings block (a KorVanth.inf a game wrote)")
    parser.add_argument("--hall-of-fame", help="the host's hall of fame as a game writes it")
    parser.add_argument("--stored", action="store_true",
                        help="the host sends its hall of fame stored, not compressed")
    parser.add_argument("--name", default="AIORTC")
    parser.add_argument("--line", default="HELLO FROM AIORTC")
    parser.add_argument("--frames", type=int, default=300, help="at least this many frames of inputs")
    parser.add_argument("--timeout", "--seconds", type=float, default=60, help="seconds for the slow steps")
    parser.add_argument("--duel", action="store_true", help="play a duel instead of sending every message back")
    parser.add_argument("--flood", type=int, default=0, help="open this many channels of its own once the link is open")
    args = parser.parse_args()
    if args.role == "host" and args.duel and not (args.settings and args.hall_of_fame):
        parser.error("a host needs --settings and --hall-of-fame")
    try:
        asyncio.run(duel(args))
    except Failure as e:
        say("failed: %s" % e)
        return 1
    say("done")
    return 0


if __name__ == "__main__":
    sys.exit(main())
