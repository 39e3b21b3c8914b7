#!/usr/bin/env python3
"""A local stand-in of the game's web site, on 127.0.0.1 only.

It writes its port number as the first line of stdout and ends when its
stdin closes (the test or play command that started it has gone).

Each endpoint is a module beside this file that defines
  add_arguments(parser)  its own command-line options
  register(site)         calls site.route("/api/<name>.php", handler)
A handler takes a Request and returns a Reply.

For tests:
  POST /_site/script  {"path": ..., "action": "" or a name,
                       "replies": [{"status": 503, "body": "..."}, {"status": 0}]}
                      queues replies, each used once and in order by the
                      matching requests before the real handler answers;
                      status 0 closes the connection without an answer.
                      A reply with "hold": true takes the request and keeps
                      it waiting, unanswered, until a release (or until
                      the client goes, or HOLD_LIMIT seconds pass), then
                      answers as scripted.
  POST /_site/release ends every wait of a held reply.
  POST /_site/reset   forgets the scripts and the log.
  GET  /_site/log     every endpoint request so far, as a JSON array.
"--script FILE" loads a JSON list of script objects at start, "--log FILE"
appends each logged request to FILE as one JSON line.
"""
import argparse
import http.server
import importlib.util
import json
import os
import select
import socket
import sys
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
MAX_BODY = 16 * 1024 * 1024
HOLD_LIMIT = 120.0   # a held request waits no longer, whoever forgot it


class Reply:
    def __init__(self, status, body=b"", content_type="application/json", headers=None):
        self.status = status
        self.body = body.encode("utf-8") if isinstance(body, str) else bytes(body)
        self.content_type = content_type
        self.headers = headers or {}


class Request:
    def __init__(self, site, method, target, headers, body):
        split = urllib.parse.urlsplit(target)
        self.site = site
        self.method = method
        self.path = split.path
        self.query = dict(urllib.parse.parse_qsl(split.query, keep_blank_values=True))
        self.headers = {k.lower(): v for k, v in headers.items()}
        self.body = body
        self.form = {}
        self.json = None
        self.note = ""
        text = body.decode("latin-1")
        if body[:1] in (b"{", b"["):
            try:
                self.json = json.loads(body.decode("utf-8"))
            except (ValueError, UnicodeDecodeError):
                self.json = None
        elif body and "=" in text:
            self.form = dict(urllib.parse.parse_qsl(text, keep_blank_values=True))
        action = self.query.get("action") or self.form.get("action")
        if not action and isinstance(self.json, dict):
            action = self.json.get("action")
        self.action = action if isinstance(action, str) else ""


class Site:
    Reply = Reply   # endpoint modules answer with site.Reply(...)

    def __init__(self, args):
        self.args = args
        self.lock = threading.RLock()
        self.state = {}
        self.routes = {}
        self.prefixes = []   # [(path prefix, handler)], for files under a folder
        self.scripts = []   # [path, action, [replies...]]
        self.log = []
        self.releases = 0   # counts the releases; a held reply waits for the next
        self.released = threading.Condition(self.lock)
        self.log_file = open(args.log, "a", encoding="utf-8") if args.log else None

    def route(self, path, handler):
        self.routes[path] = handler

    def route_prefix(self, prefix, handler):
        self.prefixes.append((prefix, handler))

    def handler_for(self, path):
        if path in self.routes:
            return self.routes[path]
        for prefix, handler in self.prefixes:
            if path.startswith(prefix):
                return handler
        return None

    def clock(self):
        return time.time() + self.args.clock_offset

    def add_script(self, item):
        replies = list(item.get("replies", []))
        with self.lock:
            self.scripts.append([item.get("path", ""), item.get("action", ""), replies])

    def take_scripted(self, path, action):
        with self.lock:
            for entry in self.scripts:
                if entry[0] == path and entry[1] in ("", action) and entry[2]:
                    return entry[2].pop(0)
        return None

    def record(self, req, status, scripted):
        entry = {
            "method": req.method, "path": req.path, "query": req.query,
            "action": req.action, "headers": req.headers,
            "body": req.body.decode("latin-1"), "status": status,
            "scripted": scripted, "note": req.note,
        }
        with self.lock:
            entry["n"] = len(self.log) + 1
            self.log.append(entry)
            if self.log_file:
                self.log_file.write(json.dumps(entry) + "\n")
                self.log_file.flush()

    def release(self):
        with self.lock:
            self.releases += 1
            self.released.notify_all()

    def reset(self):
        with self.lock:
            self.scripts = []
            self.log = []
        self.release()


def load_modules():
    modules = []
    for name in sorted(os.listdir(HERE)):
        if not name.endswith(".py") or name == "site.py":
            continue
        spec = importlib.util.spec_from_file_location("site_" + name[:-3], os.path.join(HERE, name))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        if hasattr(module, "register"):
            modules.append(module)
    return modules


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    site = None

    def log_message(self, *args):
        pass

    def answer(self, reply):
        self.send_response(reply.status)
        self.send_header("Content-Type", reply.content_type)
        self.send_header("Content-Length", str(len(reply.body)))
        for name, value in reply.headers.items():
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(reply.body)

    def drop(self):
        self.close_connection = True
        try:
            self.connection.shutdown(2)
        except OSError:
            pass

    def client_gone(self):
        try:
            readable, _, _ = select.select([self.connection], [], [], 0)
            return bool(readable) and self.connection.recv(1, socket.MSG_PEEK) == b""
        except OSError:
            return True

    # Waits for the next release, the client's going or the limit.
    def hold(self):
        site = self.site
        until = time.monotonic() + HOLD_LIMIT
        with site.lock:
            start = site.releases
            while site.releases == start and time.monotonic() < until:
                site.released.wait(0.05)
                if self.client_gone():
                    return False
        return True

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        if length < 0 or length > MAX_BODY:
            return None
        return self.rfile.read(length) if length else b""

    def control(self, req):
        site = self.site
        if req.path == "/_site/log":
            with site.lock:
                return Reply(200, json.dumps(site.log))
        if req.path == "/_site/reset":
            site.reset()
            return Reply(200, "{}")
        if req.path == "/_site/release":
            site.release()
            return Reply(200, "{}")
        if req.path == "/_site/script" and isinstance(req.json, dict):
            site.add_script(req.json)
            return Reply(200, "{}")
        return Reply(404, '{"error":"unknown"}')

    def handle_any(self):
        body = self.read_body()
        if body is None:
            self.answer(Reply(413, '{"error":"too large"}'))
            return
        site = self.site
        req = Request(site, self.command, self.path, self.headers, body)
        if req.path.startswith("/_site/"):
            self.answer(self.control(req))
            return
        scripted = site.take_scripted(req.path, req.action)
        if scripted is not None:
            status = int(scripted.get("status", 200))
            site.record(req, status, True)
            if scripted.get("hold") and not self.hold():
                self.drop()
                return
            if status == 0:
                self.drop()
            else:
                self.answer(Reply(status, scripted.get("body", ""),
                                  scripted.get("type", "application/json")))
            return
        handler = site.handler_for(req.path)
        if handler is None:
            reply = Reply(404, '{"error":"unknown"}')
        else:
            reply = handler(req)
        site.record(req, reply.status, False)
        self.answer(reply)

    do_GET = handle_any
    do_POST = handle_any
    do_HEAD = handle_any


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser(description="Local stand-in of the game's web site")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--script", help="JSON list of scripted replies loaded at start")
    parser.add_argument("--log", help="append every request to this file, one JSON line each")
    parser.add_argument("--clock-offset", type=float, default=0.0,
                        help="seconds added to the stand-in's clock")
    modules = load_modules()
    for module in modules:
        if hasattr(module, "add_arguments"):
            module.add_arguments(parser)
    args = parser.parse_args()

    site = Site(args)
    for module in modules:
        module.register(site)
    if args.script:
        with open(args.script, encoding="utf-8") as f:
            for item in json.load(f):
                site.add_script(item)

    Handler.site = site
    server = Server(("127.0.0.1", args.port), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    try:
        while sys.stdin.buffer.read1(4096):
            pass
    except KeyboardInterrupt:
        pass
    # Nothing is left to finish: the log file is flushed line by line.
    os._exit(0)


if __name__ == "__main__":
    main()
