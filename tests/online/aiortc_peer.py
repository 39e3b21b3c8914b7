#!/usr/bin/env python3
"""An independent duel peer on aiortc, for the interop tests.

    aiortc_peer.py --site URL --role host|guest [--code CODE]

It meets the game's link through the stand-in site's duel endpoint (host: a
public room named "AIORTC"; guest: the room CODE), on 127.0.0.1 only and
with no STUN server. Once the "duel" channel is open it sends Hello, then
sends back every whole duel message it gets (chunks of at most 16000 bytes
behind a flag byte, as the link sends them); on the negotiated "chat"
channel (id 7) it sends its name and answers every line with the same line.
A Quit ends it, after it was sent back. It prints "interop: ..." lines and
exits 0 when the duel ended this way.
"""
import argparse
import asyncio
import json
import sys
import urllib.parse
import urllib.request

import aioice.ice
from aiortc import RTCConfiguration, RTCPeerConnection, RTCSessionDescription

# Debian's aioice leaves the loopback address out of its host candidates;
# the tests use nothing else.
aioice.ice.get_host_addresses = lambda use_ipv4=True, use_ipv6=True: ["127.0.0.1"]

CHUNK = 16000
HELLO = b"H" + (6).to_bytes(2, "little") + b"1.35-1"


def say(text):
    print("interop: " + text, flush=True)


def site(base, method, body=None, query=None):
    url = base.rstrip("/") + "/api/duel.php"
    if query:
        url += "?" + urllib.parse.urlencode(query)
    data = json.dumps(body).encode() if body is not None else None
    req = urllib.request.Request(url, data=data, method=method,
                                 headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(req, timeout=10) as r:
            return r.status, json.loads(r.read() or b"{}")
    except urllib.error.HTTPError as e:
        return e.code, {}


def chunks(message):
    if not message:
        return [b"\x00"]
    out = []
    for at in range(0, len(message), CHUNK):
        more = 1 if at + CHUNK < len(message) else 0
        out.append(bytes([more]) + message[at:at + CHUNK])
    return out


class Peer:
    def __init__(self):
        self.pc = RTCPeerConnection(RTCConfiguration(iceServers=[]))
        self.chat = self.pc.createDataChannel("chat", negotiated=True, id=7, ordered=True)
        self.duel = None
        self.parts = b""
        self.done = asyncio.get_running_loop().create_future()
        self.chat.on("open", self.chat_open)
        self.chat.on("message", self.chat_message)

    def chat_open(self):
        self.chat.send(json.dumps({"t": "name", "n": "AIORTC"}, separators=(",", ":")))

    def chat_message(self, text):
        if isinstance(text, str):
            say("chat " + text)
            self.chat.send(text)

    def watch(self, channel):
        self.duel = channel
        channel.on("message", self.duel_message)
        if channel.readyState == "open":
            self.duel_open()
        else:
            channel.on("open", self.duel_open)

    def duel_open(self):
        say("duel open")
        self.send(HELLO)

    def send(self, message):
        for c in chunks(message):
            self.duel.send(c)

    def duel_message(self, chunk):
        if isinstance(chunk, str) or not chunk:
            return
        self.parts += chunk[1:]
        if chunk[0] != 0:
            return
        message, self.parts = self.parts, b""
        say("message %d %s" % (len(message), message[:1].decode("latin-1")))
        self.send(message)
        if message[:1] == b"Q" and not self.done.done():
            self.done.set_result(True)


async def gathered_sdp(pc):
    # aiortc gathers in setLocalDescription: the description is whole.
    return pc.localDescription.sdp


async def host(args, peer):
    peer.watch(peer.pc.createDataChannel("duel"))
    await peer.pc.setLocalDescription(await peer.pc.createOffer())
    status, reply = site(args.site, "POST", {"action": "host", "name": "AIORTC",
                                             "offer": await gathered_sdp(peer.pc), "public": True})
    if status != 201:
        raise SystemExit("interop: failed: host %d" % status)
    say("hosting " + reply["code"])
    for _ in range(600):
        status, poll = site(args.site, "GET", query={"action": "poll", "code": reply["code"],
                                                     "token": reply["token"]})
        if poll.get("answer"):
            await peer.pc.setRemoteDescription(RTCSessionDescription(poll["answer"], "answer"))
            return
        await asyncio.sleep(0.05)
    raise SystemExit("interop: failed: nobody joined")


async def guest(args, peer):
    peer.pc.on("datachannel", lambda channel: channel.label == "duel" and peer.watch(channel))
    status, room = site(args.site, "GET", query={"action": "room", "code": args.code})
    if status != 200:
        raise SystemExit("interop: failed: room %d" % status)
    await peer.pc.setRemoteDescription(RTCSessionDescription(room["offer"], "offer"))
    await peer.pc.setLocalDescription(await peer.pc.createAnswer())
    status, _ = site(args.site, "POST", {"action": "answer", "code": args.code,
                                         "answer": await gathered_sdp(peer.pc)})
    if status != 200:
        raise SystemExit("interop: failed: answer %d" % status)


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--role", choices=["host", "guest"], required=True)
    parser.add_argument("--code", default="")
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    peer = Peer()
    await (host(args, peer) if args.role == "host" else guest(args, peer))
    try:
        await asyncio.wait_for(peer.done, args.seconds)
    except asyncio.TimeoutError:
        say("failed: no quit in time")
        return 1
    await asyncio.sleep(0.5)
    await peer.pc.close()
    say("done")
    return 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
