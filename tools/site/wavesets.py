"""The wave-set list and the pack downloads of the stand-in site.

--wavesets DIR serves the sets of DIR:
  GET /api/wavesets.php?index=1&format=txt  the list, one tab-separated line
      per set: id, name, author, stamp, size, address. DIR's "wavesets.txt",
      when there is one, is the list as it stands (tests write odd lists);
      otherwise each "<id>.pac" of DIR gives a line: name and author from its
      wavepack.txt (tar packs), its stamp the first 16 hex digits of the
      file's SHA-256, its address "/wavesets/<id>.pac".
  GET /wavesets/<name>                      the bytes of DIR/<name>.
Each download is logged like every request, so a test counts them.
"""
import hashlib
import os
import re
import tarfile

ID = re.compile(r"^[a-z0-9-]{1,40}$")
FILE = re.compile(r"^[A-Za-z0-9_.-]{1,80}$")


def add_arguments(parser):
    parser.add_argument("--wavesets", help="folder of wave sets to list and serve")


def field(text, key):
    for line in text.split("\n"):
        if line.startswith(key + "="):
            return line[len(key) + 1:].rstrip("\r")
    return ""


def described(path):
    """Name and author from a tar pack's wavepack.txt, blanks when unreadable."""
    try:
        with tarfile.open(path) as tar:
            member = tar.extractfile("wavepack.txt")
            text = member.read().decode("latin-1") if member else ""
    except (tarfile.TarError, KeyError, OSError):
        text = ""
    clean = lambda s: s.replace("\t", " ")
    return clean(field(text, "name")), clean(field(text, "author"))


def listing(folder):
    given = os.path.join(folder, "wavesets.txt")
    if os.path.isfile(given):
        with open(given, "rb") as f:
            return f.read()
    lines = []
    for name in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(name)
        if ext != ".pac" or not ID.match(stem):
            continue
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            stamp = hashlib.sha256(f.read()).hexdigest()[:16]
        title, author = described(path)
        size = os.path.getsize(path)
        lines.append("\t".join([stem, title, author, stamp, str(size), "/wavesets/" + name]))
    return "".join(line + "\n" for line in lines).encode("latin-1")


def register(site):
    def reply_list(req):
        folder = site.args.wavesets
        if not folder or not os.path.isdir(folder):
            return site.Reply(404, "no wave sets", "text/plain")
        if req.query.get("index") != "1" or req.query.get("format") != "txt":
            return site.Reply(400, "index=1&format=txt", "text/plain")
        return site.Reply(200, listing(folder), "text/plain")

    def reply_pack(req):
        folder = site.args.wavesets
        name = req.path[len("/wavesets/"):]
        path = os.path.join(folder or "", name)
        if not folder or not FILE.match(name) or name.startswith(".") or not os.path.isfile(path):
            return site.Reply(404, "no such set", "text/plain")
        with open(path, "rb") as f:
            return site.Reply(200, f.read(), "application/octet-stream")

    site.route("/api/wavesets.php", reply_list)
    site.route_prefix("/wavesets/", reply_pack)
