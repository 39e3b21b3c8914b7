"""The duel signalling endpoint of the stand-in site: /api/duel.php.

Rooms have four-digit codes and a random host token; the guest gets a token
of its own with its answer. "watched" says the duel is watched (unless
--duel-unwatched), and "feed" keeps the record it is given, answering the
size it now holds. "diag" keeps every report. A room that was playing
is finished once either device closes it. Tests read what was kept with
GET /_duel/state (every room, its record and reports in Base64).
"""
import base64
import binascii
import json
import random
import secrets

PATH = "/api/duel.php"
STATE_PATH = "/_duel/state"
MAX_ROOMS = 200


def add_arguments(parser):
    parser.add_argument("--duel-unwatched", action="store_true",
                        help="the duel endpoint answers that nobody watches")
    parser.add_argument("--duel-local", action="store_true",
                        help="the duel list marks every room as on this network")
    parser.add_argument("--duel-tamper-fingerprint", choices=["offer", "answer"],
                        help="change the DTLS fingerprint in every offer or answer the site passes on, "
                             "as whoever sits between the devices could")


def reply(site, status, obj):
    return site.Reply(status, json.dumps(obj, separators=(",", ":")))


def tampered(sdp):
    """The description with the last hex digit of every a=fingerprint line changed."""
    lines = []
    for line in sdp.split("\n"):
        if line.startswith("a=fingerprint:"):
            body = line.rstrip("\r")
            last = body[-1]
            body = body[:-1] + ("0" if last != "0" else "1")
            line = body + line[len(line.rstrip("\r")):]
        lines.append(line)
    return "\n".join(lines)


def text_of(req, key):
    if req.method == "GET":
        value = req.query.get(key, "")
    else:
        value = req.json.get(key, "") if isinstance(req.json, dict) else ""
    return value if isinstance(value, str) else ""


def register(site):
    rooms = site.state.setdefault("duel_rooms", {})
    rng = random.SystemRandom()

    def new_code():
        for _ in range(1000):
            code = "%04d" % rng.randrange(10000)
            if code not in rooms:
                return code
        return None

    def no_room():
        return reply(site, 404, {"message": "no game has that code"})

    def wrong_token():
        return reply(site, 403, {"message": "that is not your game"})

    def host(req):
        if not isinstance(req.json, dict):
            return reply(site, 400, {"message": "the request is not json"})
        offer = text_of(req, "offer")
        if not offer:
            return reply(site, 400, {"message": "the offer is missing"})
        open_rooms = [r for r in rooms.values() if r["open"]]
        code = new_code() if len(open_rooms) < MAX_ROOMS else None
        if code is None:
            return reply(site, 503, {"message": "too many games are waiting"})
        room = {
            "code": code, "name": text_of(req, "name"), "offer": offer,
            "public": req.json.get("public") is True, "token": secrets.token_hex(16),
            "answer": None, "gtoken": None, "open": True, "playing": False, "finished": False,
            "record": b"", "reports": [],
        }
        if site.args.duel_tamper_fingerprint == "offer":
            room["offer"] = tampered(offer)
        rooms[code] = room
        req.note = "room " + code
        return reply(site, 201, {"code": code, "token": room["token"]})

    def room_of(req):
        return rooms.get(text_of(req, "code"))

    def host_room(req):
        room = room_of(req)
        if room is None:
            return None, no_room()
        if not secrets.compare_digest(text_of(req, "token"), room["token"]):
            return None, wrong_token()
        return room, None

    def poll(req):
        room, failure = host_room(req)
        if failure:
            return failure
        return reply(site, 200, {"answer": room["answer"]})

    def room_action(req):
        room = room_of(req)
        if room is None or not room["open"]:
            return no_room()
        if room["answer"] is not None:
            return reply(site, 409, {"message": "that game has already started"})
        return reply(site, 200, {"offer": room["offer"]})

    def answer(req):
        room = room_of(req)
        if room is None or not room["open"]:
            return no_room()
        if room["answer"] is not None:
            return reply(site, 409, {"message": "that game has already started"})
        text = text_of(req, "answer")
        if not text:
            return reply(site, 400, {"message": "the answer is missing"})
        room["answer"] = tampered(text) if site.args.duel_tamper_fingerprint == "answer" else text
        room["gtoken"] = secrets.token_hex(16)
        return reply(site, 200, {"gtoken": room["gtoken"]})

    def playing(req):
        room, failure = host_room(req)
        if failure:
            return failure
        room["playing"] = True
        return reply(site, 200, {"ok": True})

    def watched(req):
        room, failure = host_room(req)
        if failure:
            return failure
        return reply(site, 200, {"watch": not site.args.duel_unwatched})

    def feed(req):
        room, failure = host_room(req)
        if failure:
            return failure
        at = req.json.get("at") if isinstance(req.json, dict) else None
        try:
            data = base64.b64decode(text_of(req, "data"), validate=True)
        except (binascii.Error, ValueError):
            return reply(site, 400, {"message": "the data is not base64"})
        record = room["record"]
        if isinstance(at, int) and not isinstance(at, bool) and 0 <= at <= len(record):
            room["record"] = record[:at] + data
            req.note = "fed %d at %d" % (len(data), at)
        else:
            req.note = "feed refused at %r" % (at,)
        return reply(site, 200, {"size": len(room["record"])})

    def listing(req):
        items = [{"code": r["code"], "name": r["name"], "public": r["public"],
                  "local": bool(site.args.duel_local)}
                 for r in rooms.values() if r["open"] and r["answer"] is None]
        return site.Reply(200, json.dumps(items, separators=(",", ":")))

    def close(req):
        room = room_of(req)
        if room is None:
            return no_room()
        token, gtoken = text_of(req, "token"), text_of(req, "gtoken")
        by_host = bool(token) and secrets.compare_digest(token, room["token"])
        by_guest = bool(gtoken) and room["gtoken"] is not None and secrets.compare_digest(gtoken, room["gtoken"])
        if not (by_host or by_guest):
            return wrong_token()
        room["open"] = False
        # A duel that was under way has ended: the room is no longer playing.
        if room["playing"]:
            room["playing"] = False
            room["finished"] = True
        req.note = "closed by " + ("host" if by_host else "guest")
        return reply(site, 200, {"ok": True})

    def diag(req):
        room = room_of(req)
        if room is None:
            return no_room()
        try:
            data = base64.b64decode(text_of(req, "data"), validate=True)
        except (binascii.Error, ValueError):
            return reply(site, 400, {"message": "the data is not base64"})
        room["reports"].append(data)
        req.note = "report of %d bytes" % len(data)
        return reply(site, 200, {"ok": True})

    actions = {
        "host": ("POST", host), "poll": ("GET", poll), "room": ("GET", room_action),
        "answer": ("POST", answer), "playing": ("POST", playing), "watched": ("GET", watched),
        "feed": ("POST", feed), "list": ("GET", listing), "close": ("POST", close),
        "diag": ("POST", diag),
    }

    def handler(req):
        entry = actions.get(req.action)
        if entry is None:
            return reply(site, 400, {"message": "unknown action"})
        method, action = entry
        if req.method != method:
            return reply(site, 405, {"message": "use " + method})
        with site.lock:
            return action(req)

    def state(req):
        with site.lock:
            out = [{
                "code": r["code"], "name": r["name"], "public": r["public"], "open": r["open"],
                "answered": r["answer"] is not None, "playing": r["playing"], "finished": r["finished"],
                "record": base64.b64encode(r["record"]).decode("ascii"),
                "reports": [base64.b64encode(x).decode("ascii") for x in r["reports"]],
            } for r in rooms.values()]
        return site.Reply(200, json.dumps(out))

    site.route(PATH, handler)
    site.route(STATE_PATH, state)
