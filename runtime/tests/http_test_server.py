#!/usr/bin/env python3
"""HTTP(S) server for the HTTP client tests; prints "PORT <n>" once it listens on 127.0.0.1."""

import argparse
import base64
import hashlib
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse
import urllib.request

REALM = "test realm"
USER = "user"
PASSWORD = "secret"
NONCE = "dcd98b7102dd2f0e8b11d0f600bfb0c093"

hits_lock = threading.Lock()
hits = 0


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        if isinstance(body, str):
            body = body.encode()
        if status in (204, 304):
            body = b""
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def echo(self, body):
        text = "%s %s\n" % (self.command, self.path)
        for name, value in self.headers.items():
            text += "%s: %s\n" % (name, value)
        self.reply(200, text.encode() + b"\n" + body, [("X-Method", self.command)])

    def handle_any(self):
        global hits
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        route = url.path
        if route != "/hits":
            with hits_lock:
                hits += 1
        body = self.body()
        if route == "/echo":
            self.echo(body)
        elif route == "/hits":
            self.reply(200, str(hits))
        elif route == "/status":
            code = int(query.get("code", "200"))
            self.reply(code, "status %d" % code)
        elif route == "/headers":
            self.reply(200, "headers", [("X-Multi", "one"), ("X-Multi", "two"), ("x-multi", "three"),
                                        ("X-Empty", ""), ("X-Padded", " \t padded value \t")])
        elif route == "/redirect":
            code = int(query.get("code", "302"))
            self.reply(code, "moved", [("Location", query["to"]), ("X-Hop", "redirect")])
        elif route == "/stall":
            time.sleep(int(query.get("ms", "1000")) / 1000.0)
            self.reply(200, "late")
        elif route == "/delay":
            time.sleep(int(query.get("ms", "0")) / 1000.0)
            self.reply(200, query.get("id", ""))
        elif route == "/drip":
            chunks = int(query.get("chunks", "5"))
            pause = int(query.get("ms", "100")) / 1000.0
            self.send_response(200)
            self.send_header("Content-Length", str(chunks))
            self.end_headers()
            for _ in range(chunks):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(pause)
        elif route == "/big":
            self.reply(200, b"x" * int(query.get("n", "0")))
        elif route == "/nolength":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"y" * int(query.get("n", "0")))
            self.close_connection = True
        elif route == "/basic":
            expected = "Basic " + base64.b64encode(("%s:%s" % (USER, PASSWORD)).encode()).decode()
            if self.headers.get("Authorization") == expected:
                self.echo(body)
            else:
                self.reply(401, "denied", [("WWW-Authenticate", 'Basic realm="%s"' % REALM)])
        elif route == "/digest":
            if self.digest_ok():
                self.echo(body)
            else:
                challenge = 'Digest realm="%s", qop="auth", nonce="%s", algorithm=MD5' % (REALM, NONCE)
                self.reply(401, "denied", [("WWW-Authenticate", challenge)])
        else:
            self.reply(404, "no such route")

    def digest_ok(self):
        value = self.headers.get("Authorization") or ""
        if not value.startswith("Digest "):
            return False
        fields = {}
        for item in urllib.request.parse_http_list(value[len("Digest "):]):
            name, _, field = item.strip().partition("=")
            fields[name] = field.strip('"')
        if fields.get("username") != USER or fields.get("nonce") != NONCE or fields.get("realm") != REALM:
            return False
        ha1 = md5("%s:%s:%s" % (USER, REALM, PASSWORD))
        ha2 = md5("%s:%s" % (self.command, fields.get("uri", "")))
        expected = md5(":".join([ha1, NONCE, fields.get("nc", ""), fields.get("cnonce", ""), "auth", ha2]))
        return fields.get("qop") == "auth" and fields.get("response") == expected

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    # Tests open many connections at once.
    request_queue_size = 128


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
