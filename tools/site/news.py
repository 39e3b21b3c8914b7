"""The news endpoint of the stand-in site: /api/news.php answers a GET with a
news text, read anew at every request so that it can be edited while the
stand-in runs.

  --news FILE   the text to serve (bytes as they stand); without it a short
                built-in text is served.

The game reads "NEWS1:" to "NEWS4:" (three digits, one separator, the text)
and "LINK1:" (the page a click opens), each up to the end of its line.
"""

DEFAULT_NEWS = (
    b"NEWS1:001 WELCOME TO THE LOCAL KORVANTH NEWS STAND-IN\n"
    b"NEWS2:002 CLICK THIS LINE TO OPEN THE NEWS PAGE\n"
    b"LINK1:https://korvanth.invalid/blog.php\n"
)


def add_arguments(parser):
    parser.add_argument("--news", metavar="FILE", help="text served by /api/news.php")


def handle(req):
    site = req.site
    if req.method not in ("GET", "HEAD"):
        return site.Reply(405, b"only GET", "text/plain")
    text = DEFAULT_NEWS
    if site.args.news:
        try:
            with open(site.args.news, "rb") as f:
                text = f.read()
        except OSError as error:
            req.note = "news file unreadable: " + str(error)
            return site.Reply(500, b"news file unreadable", "text/plain")
    return site.Reply(200, text, "text/plain")


def register(site):
    site.route("/api/news.php", handle)
