#!/usr/bin/env python3
"""Stand-in of the web services on 127.0.0.1 (channels, promoted content, profile, picture cloud).

Prints "PORT <n>" once it listens. Routes are scripted and the journal read through standard input
and output, one JSON object a line each way:
  {"cmd": "route", "method": "GET", "path": "/pavchannels/channels/a", "status": 200, "body": "...",
   "bodyBase64": "...", "bodySize": n, "headers": [[name, value]...], "stallMs": n, "times": n,
   "digest": {"user": ..., "password": ..., "realm": ..., "nonce": ...},
   "wmidDigest": {"realm", "nonce", "opaque", "sharedSecret", "secret", "token", "challenge"}}
                                                                           -> {"ok": true}
  {"cmd": "journal"}   -> {"journal": [{"method", "path", "query", "headers": [[n, v]...], "body",
                            "bodyBase64", "status"}...]} ("status": the answer's, 0 before it is known)
  {"cmd": "reset"}     -> {"ok": true}
  {"cmd": "channels"}  -> {"ok": true}: the channels mode from here on (see channels.py): a request
                          no scripted route matches is answered from the channels the callers made
  {"cmd": "channelState"} -> {"channels": [{"id", "displayName", "description", "owner",
                          "subscribers", "posts": [{"id", "title", "content", "timePosted",
                          "comments"}]}...]}
  {"cmd": "postedAt", "post": id, "timePosted": ms} -> {"ok": true}: in the channels mode, the post
                          (and its comments) as if posted at that time, for a phone that reads it
                          afterwards; {"error"} for an unknown post
  {"cmd": "subscribe", "channel": id, "pin": pin} -> {"ok": true}: in the channels mode, the PIN's
                          subscriptions list the channel from now on, as they list one of the routes
                          the phone subscribed to (a channel a test's phone holds already)
  {"cmd": "holdPosts"}, {"cmd": "releasePosts"} -> {"ok": true}: in the channels mode, owners' new
                          posts wait unanswered (the phones keep them pending) until released;
                          "POST /standin/holdPosts" and "POST /standin/releasePosts" do the same
                          over http (scripts that have no standard input of the stand-in), as does
                          --hold-posts from the start
--push-dir DIR with --zelpps PATH plays the push gateway for the channels mode: a phone whose zeld's
runtime folder DIR/PIN names (a link the phone's run makes) is pushed what the mode pushes (see
channels.py), through its zeld's push agent, as the push service would reach it.
--cert FILE and --key FILE serve every route over https alone, with that certificate chain and key
(the phones reach the channels, profile and pictures as they reach the picture cloud).
--routes FILE scripts the routes of FILE (route commands, one a line; "{base}" in a body stands for
the server's own "http://127.0.0.1:<port>") before it listens; --stay keeps serving when standard
input ends, until it is stopped (scripts/run's phones).
A route matches on method and path (without the query); the first route scripted that still has
answers left wins; "times" (default unlimited) counts its answers. Unmatched requests get 404 (in
the channels mode, those it does not serve) and are journalled like every other request.
"keep": true keeps the request's body under a new number, which "{id}" in the answer's body stands
for (an upload); "kept": NAME answers with the body kept under the number the query parameter NAME
gives, or 404 (its download).
"digest" puts the route behind HTTP digest authentication; "wmidDigest" behind the promoted-content
service's challenge: 401 with 'WWW-Authenticate: WMIDDigest realm="..", nonce="..", opaque=".."'
(or the text of "challenge") until a request carries "X-Meadow-Authorization" with the digest
computed here and "X-Meadow-User-Auth: WMIDDigest <token>".
"""

import argparse
import base64
import hashlib
import http.server
import json
import re
import select
import signal
import socket
import ssl
import sys
import threading
import time
import urllib.parse
import urllib.request

# The checkout stays as it is: no compiled modules beside the stand-in.
sys.dont_write_bytecode = True
import channels  # noqa: E402
import push  # noqa: E402

# Re-entrant: a challenge is answered while the lock is held.
lock = threading.RLock()
routes = []
journal = []
kept = {}
# The channels mode's services; None while the mode is off.
channel_services = None
# Whether new posts wait (--hold-posts, holdPosts), for a channels mode turned on later too.
holding_posts = False
# The push gateway's delivery, or None without one.
pusher = None


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def digest_ok(command, header, digest):
    if not header or not header.startswith("Digest "):
        return False
    fields = {}
    for item in urllib.request.parse_http_list(header[len("Digest "):]):
        name, _, value = item.strip().partition("=")
        fields[name] = value.strip('"')
    if (fields.get("username") != digest["user"] or fields.get("realm") != digest["realm"]
            or fields.get("nonce") != digest["nonce"]):
        return False
    ha1 = md5("%s:%s:%s" % (digest["user"], digest["realm"], digest["password"]))
    ha2 = md5("%s:%s" % (command, fields.get("uri", "")))
    if fields.get("qop") == "auth":
        expected = md5(":".join([ha1, digest["nonce"], fields.get("nc", ""), fields.get("cnonce", ""), "auth", ha2]))
    else:
        expected = md5(":".join([ha1, digest["nonce"], ha2]))
    return fields.get("response") == expected


def wmid_digest_ok(command, path, headers, digest):
    authorization = headers.get("X-Meadow-Authorization")
    if not authorization or not authorization.startswith("WMIDDigest "):
        return False
    if headers.get("X-Meadow-User-Auth") != "WMIDDigest " + digest["token"]:
        return False
    fields = {}
    for item in urllib.request.parse_http_list(authorization[len("WMIDDigest "):]):
        name, _, value = item.strip().partition("=")
        fields[name] = value.strip('"')
    expected = {"username": "pav", "realm": digest["realm"], "nonce": digest["nonce"], "uri": path, "nc": "1",
                "opaque": digest["opaque"]}
    if any(fields.get(name) != value for name, value in expected.items()):
        return False
    ha1 = md5("pav:%s:%s:%s" % (digest["realm"], digest["sharedSecret"], digest["secret"]))
    ha2 = md5("%s:%s" % (command, path))
    return fields.get("response") == md5("%s:%s:%s" % (ha1, digest["nonce"], ha2))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        if status in (204, 304):
            body = b""
        with lock:
            self.entry["status"] = status
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        url = urllib.parse.urlsplit(self.path)
        if self.command == "POST" and url.path in ("/standin/holdPosts", "/standin/releasePosts"):
            command(json.dumps({"cmd": url.path[len("/standin/"):]}))
            self.entry = {"status": 0}
            self.reply(200, b"{}", [("Content-Type", "application/json")])
            return
        with lock:
            self.entry = {"method": self.command, "path": url.path, "query": url.query,
                          "headers": [[n, v] for n, v in self.headers.items()],
                          "body": body.decode("utf-8", "replace"),
                          "bodyBase64": base64.b64encode(body).decode(), "status": 0}
            journal.append(self.entry)
            route = None
            for candidate in routes:
                if candidate["method"] == self.command and candidate["path"] == url.path and candidate["left"] != 0:
                    route = candidate
                    break
            digest = route.get("digest") if route else None
            wmid = route.get("wmidDigest") if route else None
            if digest and not digest_ok(self.command, self.headers.get("Authorization"), digest):
                challenge = 'Digest realm="%s", qop="auth", nonce="%s", algorithm=MD5' % (
                    digest["realm"], digest["nonce"])
                self.reply(401, b"denied", [("WWW-Authenticate", challenge)])
                return
            if wmid and not wmid_digest_ok(self.command, url.path, self.headers, wmid):
                challenge = wmid.get("challenge") or 'WMIDDigest realm="%s", nonce="%s", opaque="%s"' % (
                    wmid["realm"], wmid["nonce"], wmid["opaque"])
                self.reply(401, b"challenge", [("WWW-Authenticate", challenge)] if challenge != "-" else [])
                return
            if route and route["left"] > 0:
                route["left"] -= 1
            if route and channel_services is not None and 200 <= route.get("status", 200) < 300:
                channel_services.scripted_subscription(self.command, url.path, self.headers)
            answer = None
            if route is None and channel_services is not None:
                scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
                base = "%s://127.0.0.1:%d" % (scheme, self.server.server_address[1])
                answer = channel_services.answer(self.command, url.path, url.query, self.headers, body, base)
        if callable(answer):
            # A held post: answered once the posts are let go, and taken only if its phone still
            # waits (one that gave up shows it failed, and would send it again).
            channel_services.released.wait()
            if client_gone(self.connection):
                self.close_connection = True
                return
            with lock:
                answer = answer()
        if answer is not None:
            # What the request makes a phone hear goes out before its answer.
            deliver_pushes()
            self.reply(*answer)
            return
        if route is None:
            self.reply(404, b"no such route")
            return
        if route.get("stallMs"):
            time.sleep(route["stallMs"] / 1000.0)
        if route.get("keep"):
            with lock:
                number = str(len(kept) + 1)
                kept[number] = body
            data = route.get("body", "").replace("{id}", number).encode()
        elif route.get("kept"):
            number = urllib.parse.parse_qs(url.query).get(route["kept"], [""])[0]
            with lock:
                data = kept.get(number)
            if data is None:
                self.reply(404, b"nothing kept under that number")
                return
        elif "bodySize" in route:
            data = b"x" * route["bodySize"]
        elif "bodyBase64" in route:
            data = base64.b64decode(route["bodyBase64"])
        else:
            data = route.get("body", "").encode()
        self.reply(route.get("status", 200), data, [tuple(h) for h in route.get("headers", [])])

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


def client_gone(connection):
    """Whether the client closed its end of the connection."""
    try:
        readable, _, _ = select.select([connection], [], [], 0)
        if isinstance(connection, ssl.SSLSocket):
            # A client waiting for its answer sends nothing more: what comes is its close (TLS's
            # close_notify, then the end), which can't be peeked at through the TLS layer.
            return bool(readable)
        return bool(readable) and not connection.recv(1, socket.MSG_PEEK)
    except (OSError, ValueError):
        return True


def deliver_pushes():
    if channel_services is None:
        return
    with lock:
        pushes, channel_services.pushes = channel_services.pushes, []
    if pusher is not None:
        for pin, payload in pushes:
            pusher.send(pin, payload)


def scripted_channels():
    """The channel documents the scripted routes answer with, in their order."""
    documents = []
    for route in routes:
        if route["method"] == "GET" and re.fullmatch(r"/pavchannels/channels/[^/]+", route["path"]):
            try:
                document = json.loads(route.get("body", ""))
            except ValueError:
                continue
            if isinstance(document, dict):
                documents.append(document)
    return documents


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 128


def command(line):
    global channel_services, holding_posts
    request = json.loads(line)
    with lock:
        if request["cmd"] == "route":
            request["left"] = request.get("times", -1)
            routes.append(request)
            return {"ok": True}
        if request["cmd"] == "journal":
            return {"journal": [dict(entry) for entry in journal]}
        if request["cmd"] == "reset":
            del routes[:]
            del journal[:]
            kept.clear()
            if channel_services is not None:
                channel_services.reset()
            return {"ok": True}
        if request["cmd"] == "channels":
            if channel_services is None:
                channel_services = channels.Channels()
                channel_services.scripted = scripted_channels
                if holding_posts:
                    channel_services.hold_posts()
            return {"ok": True}
        if request["cmd"] in ("holdPosts", "releasePosts"):
            holding_posts = request["cmd"] == "holdPosts"
            if channel_services is not None:
                if holding_posts:
                    channel_services.hold_posts()
                else:
                    channel_services.release_posts()
            return {"ok": True}
        if request["cmd"] == "postedAt":
            if channel_services is None or not channel_services.backdate(request["post"], request["timePosted"]):
                return {"error": "no such post"}
            return {"ok": True}
        if request["cmd"] == "subscribe":
            if channel_services is None:
                return {"error": "not in the channels mode"}
            channel_services.subscriptions.setdefault(request["channel"], {})[request["pin"]] = ""
            return {"ok": True}
        if request["cmd"] == "channelState":
            return {"channels": channel_services.state() if channel_services is not None else []}
    return {"error": "unknown command"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--routes")
    parser.add_argument("--stay", action="store_true")
    parser.add_argument("--hold-posts", action="store_true")
    parser.add_argument("--push-dir")
    parser.add_argument("--zelpps")
    args = parser.parse_args()
    global pusher
    if args.push_dir and args.zelpps:
        pusher = push.Pusher(args.push_dir, args.zelpps)
    if args.hold_posts:
        command(json.dumps({"cmd": "holdPosts"}))
    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    if args.routes:
        base = "%s://127.0.0.1:%d" % ("https" if args.cert else "http", port)
        with open(args.routes) as scripted:
            for line in scripted:
                if line.strip():
                    route = json.loads(line)
                    if "body" in route:
                        route["body"] = route["body"].replace("{base}", base)
                    command(json.dumps(route))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % port, flush=True)
    # The test owns the server: it ends with the test's end of the pipe.
    for line in sys.stdin:
        if line.strip():
            print(json.dumps(command(line)), flush=True)
    # SIGTERM ends it.
    while args.stay:
        signal.pause()


if __name__ == "__main__":
    main()
