#!/usr/bin/env python3
"""A small HTTP server for the HTTP client tests, on 127.0.0.1 only.

It prints its port on the first line of stdout and ends when stdin closes
(the test that started it has gone) or after two minutes at most. With
"--tls <pem>" (certificate and key in one file) it speaks https instead.

Paths:
  /status/<code>           that status, body "status <code>"
  /echo                    body: method, then the request's header lines, a
                           blank line, then the request body
  /size/<n>                n bytes of a fixed pattern, with Content-Length
  /chunked/<n>             n bytes of the pattern, chunked
  /cut/<announced>/<sent>  announces <announced> bytes, sends <sent>, closes
  /chunkcut/<sent>         chunked, one chunk of <sent> bytes, then closes
  /slowhead/<ms>           waits before the status line
  /slowbody/<ms>           sends the head and half the body, waits, then the rest
  /redirect/<path>         302 to /<path>
  /away/<port>/<path>      302 to http://127.0.0.1:<port>/<path>
  /loop                    302 to /loop, for ever
"""
import http.server
import os
import ssl
import sys
import threading
import time


def pattern(n):
    return bytes((i * 7 + 3) % 251 for i in range(n))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, code, body, extra=()):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        parts = self.path.split("?")[0].strip("/").split("/")
        length = int(self.headers.get("Content-Length", "0") or 0)
        request_body = self.rfile.read(length) if length else b""
        name = parts[0]
        if name == "status":
            code = int(parts[1])
            self.send_body(code, b"status %d" % code)
        elif name == "echo":
            lines = [self.command, self.path]
            lines += ["%s: %s" % (k, v) for k, v in self.headers.items()]
            text = ("\n".join(lines) + "\n\n").encode() + request_body
            self.send_body(200, text)
        elif name == "size":
            self.send_body(200, pattern(int(parts[1])))
        elif name == "chunked":
            body = pattern(int(parts[1]))
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for i in range(0, len(body), 4000):
                piece = body[i:i + 4000]
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
        elif name == "cut":
            announced, sent = int(parts[1]), int(parts[2])
            self.send_response(200)
            self.send_header("Content-Length", str(announced))
            self.end_headers()
            self.wfile.write(pattern(sent))
            self.wfile.flush()
            self.close_connection = True
        elif name == "chunkcut":
            piece = pattern(int(parts[1]))
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            self.wfile.flush()
            self.close_connection = True
        elif name == "slowhead":
            time.sleep(int(parts[1]) / 1000.0)
            self.send_body(200, b"late")
        elif name == "slowbody":
            body = pattern(2000)
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:1000])
            self.wfile.flush()
            time.sleep(int(parts[1]) / 1000.0)
            self.wfile.write(body[1000:])
        elif name == "redirect":
            self.send_body(302, b"", [("Location", "/" + "/".join(parts[1:]))])
        elif name == "away":
            target = "http://127.0.0.1:%s/%s" % (parts[1], "/".join(parts[2:]))
            self.send_body(302, b"moved", [("Location", target)])
        elif name == "loop":
            self.send_body(302, b"again", [("Location", "/loop")])
        else:
            self.send_body(404, b"no such path")

    do_GET = do_POST = do_PUT = do_DELETE = handle_any

    def do_HEAD(self):
        self.send_response(200)
        self.send_header("Content-Length", "5")
        self.end_headers()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that stop reading early close the connection on purpose


def watch_stdin():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 3 and sys.argv[1] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2])
        # A client that refuses the certificate only fails its own accept.
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Timer(120, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
