"""The hall-of-fame endpoint of the stand-in site: /api/hof.php.

A POST carries one entry as JSON, signed with HMAC-SHA256 under the key the
game was built with (the build writes it to hof_key.txt, given here with
--hof-key-file). Answers:
  401 {"error":"key"}        no or another key id
  401 {"error":"signature"}  the signature does not match the body
  400 {"error":"entry"}      not an entry (table 0..5, a name, a score)
  401 {"error":"stale"}      a time stamp further than --hof-stale-seconds
                             from the stand-in's clock
  200 {"ok":true,"repeat":true}  a (table, name, score) taken before
  201 {"ok":true,"count":N}  a new entry, N entries held in its table
The log's note says "signature ok" or "signature bad".
"""
import hashlib
import hmac
import json

PATH = "/api/hof.php"


def add_arguments(parser):
    parser.add_argument("--hof-key-file", help="file with the hall-of-fame key as hexadecimal text")
    parser.add_argument("--hof-stale-seconds", type=float, default=600.0,
                        help="largest distance of a time stamp from the clock (default 600)")


def reply(site, status, value):
    return site.Reply(status, json.dumps(value, separators=(",", ":")))


def read_key(path):
    if not path:
        return None
    with open(path, encoding="ascii") as f:
        return bytes.fromhex(f.read().strip())


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def register(site):
    key = read_key(site.args.hof_key_file)
    site.state["hof"] = {}
    def handle(req):
        if req.method != "POST":
            return reply(site, 405, {"error": "method"})
        if key is None:
            req.note = "no key"
            return reply(site, 500, {"error": "no key"})
        if req.headers.get("x-korvanth-key") != "1":
            return reply(site, 401, {"error": "key"})
        expected = hmac.new(key, req.body, hashlib.sha256).hexdigest()
        given = req.headers.get("x-korvanth-signature", "")
        if not hmac.compare_digest(expected.encode(), given.encode("latin-1")):
            req.note = "signature bad"
            return reply(site, 401, {"error": "signature"})
        req.note = "signature ok"
        entry = req.json
        if (not isinstance(entry, dict) or not is_int(entry.get("table"))
                or not 0 <= entry["table"] <= 5 or not isinstance(entry.get("name"), str)
                or not entry["name"] or not is_int(entry.get("score"))):
            return reply(site, 400, {"error": "entry"})
        ts = entry.get("ts")
        if not is_int(ts) or abs(ts - req.site.clock()) > req.site.args.hof_stale_seconds:
            return reply(site, 401, {"error": "stale"})
        tables = req.site.state["hof"]
        with req.site.lock:
            held = tables.setdefault(entry["table"], set())
            mark = (entry["name"], entry["score"])
            if mark in held:
                return reply(site, 200, {"ok": True, "repeat": True})
            held.add(mark)
            return reply(site, 201, {"ok": True, "count": len(held)})

    site.route(PATH, handle)
