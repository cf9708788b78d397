"""The web services' stand-in beyond its routes: the channels mode's featured channels, its held
posts and what it pushes (channels.py), and the whole program over http, and over https with a
certificate as scripts/run gives it, with its push gateway (push.py) reaching phones through a
zelpps that records what it was asked to write."""

import json
import os
import ssl
import stat
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.request

import channels
import push

HERE = os.path.dirname(os.path.abspath(__file__))


def request(pin, body=None, path=()):
    headers = {"X-PAVChannels-Client": "device=Zel, pin=%s" % pin, "Authorization": 'Digest username="x"'}
    return {"path": path, "query": {}, "headers": headers,
            "body": json.dumps(body).encode() if body is not None else b"", "base": "http://b", "pin": pin}


def answer_json(answer):
    return answer[0], json.loads(answer[1].decode())


class ChannelsModeTest(unittest.TestCase):
    def setUp(self):
        self.service = channels.Channels()
        status, created = answer_json(self.service.create_channel(request("aa", {"displayName": "Garden"})))
        self.assertEqual(201, status)
        self.channel = created["id"]

    def post(self, content="Red at last."):
        return self.service.add_post(request("aa", {"content": content}, (self.channel,)))

    def test_a_new_post_is_pushed_to_the_followers_and_their_comments_hypes_and_unhypes_to_the_owner(self):
        self.service.subscribe(request("bb", {}, (self.channel,)))
        self.service.subscribe(request("cc", {}, (self.channel,)))
        status, post = answer_json(self.post())
        self.assertEqual(201, status)
        self.assertEqual(["bb", "cc"], [pin for pin, _ in self.service.pushes])
        self.assertEqual("Red at last.", self.service.pushes[0][1]["Feed"]["content"])
        self.service.pushes = []
        self.service.add_comment(request("bb", {"content": "Looks great"}, (self.channel, post["id"])))
        self.assertEqual(1, len(self.service.pushes))
        pin, payload = self.service.pushes[0]
        self.assertEqual("aa", pin)
        self.assertEqual(1, payload["Feed"]["commentCount"])
        # A later update time: the owner's core takes it as the post changed.
        self.assertGreater(payload["Feed"]["timeUpdated"], post["timeUpdated"])
        self.service.pushes = []
        tag = self.channel + "_" + post["id"]
        self.service.hype(request("cc", path=(tag,)))
        self.service.hype(request("cc", path=(tag,)))
        self.assertEqual([("aa", 1)], [(pin, p["Feed"]["likeCount"]) for pin, p in self.service.pushes])
        # Taken back, once: the owner hears the count fall, as she heard it rise.
        self.service.pushes = []
        self.service.unhype(request("cc", path=(tag,)))
        self.service.unhype(request("cc", path=(tag,)))
        self.assertEqual([("aa", 0)], [(pin, p["Feed"]["likeCount"]) for pin, p in self.service.pushes])
        # The owner's own comment tells nobody.
        self.service.pushes = []
        self.service.add_comment(request("aa", {"content": "Thanks"}, (self.channel, post["id"])))
        self.assertEqual([], self.service.pushes)

    def test_a_changed_channel_and_a_removed_post_are_pushed_to_the_followers(self):
        self.service.subscribe(request("bb", {}, (self.channel,)))
        self.service.subscribe(request("cc", {}, (self.channel,)))
        _, post = answer_json(self.post())
        self.service.pushes = []
        status, _ = answer_json(self.service.update_channel(
            request("aa", {"displayName": "Al's Garden"}, (self.channel,))))
        self.assertEqual(200, status)
        self.assertEqual([("bb", "Al's Garden"), ("cc", "Al's Garden")],
                         [(pin, payload["Channel"]["displayName"]) for pin, payload in self.service.pushes])
        self.assertEqual(self.channel, self.service.pushes[0][1]["Channel"]["id"])
        # A follower's document: the owner's media attributes are not in it.
        self.assertNotIn("mediaStorageAttrs", self.service.pushes[0][1]["Channel"])
        self.service.pushes = []
        status, _ = answer_json(self.service.remove_post(request("aa", path=(self.channel, post["id"]))))
        self.assertEqual(200, status)
        self.assertEqual(["bb", "cc"], [pin for pin, _ in self.service.pushes])
        self.assertEqual({"channelId": self.channel, "id": post["id"], "timePosted": post["timePosted"],
                          "deleted": True}, self.service.pushes[0][1]["Feed"])

    def test_what_is_refused_pushes_nothing(self):
        self.service.subscribe(request("bb", {}, (self.channel,)))
        _, post = answer_json(self.post())
        self.service.pushes = []
        cases = [
            (self.service.update_channel, request("bb", {"displayName": "Mine"}, (self.channel,)), 403),
            (self.service.update_channel, request("aa", {"displayName": "X"}, ("A99999",)), 404),
            (self.service.remove_post, request("bb", path=(self.channel, post["id"])), 403),
            (self.service.remove_post, request("aa", path=(self.channel, "nope")), 404),
        ]
        for handler, call, expected in cases:
            self.assertEqual(expected, handler(call)[0])
        self.assertEqual([], self.service.pushes)

    def test_featured_channels_are_those_made_then_the_scripted(self):
        self.service.scripted = lambda: [{"id": "CAFE01", "displayName": "Town Bakery"}]
        status, featured = answer_json(self.service.answer(
            "GET", "/pavchannels/featuredChannels/CA", "", request("bb")["headers"], b"", "http://b"))
        self.assertEqual(200, status)
        self.assertEqual([self.channel, "CAFE01"], [document["id"] for document in featured])
        self.assertIsNone(self.service.answer("GET", "/pavchannels/featuredChannels/CAN", "",
                                              request("bb")["headers"], b"", "http://b"))

    def test_a_held_post_waits_until_the_posts_are_let_go(self):
        self.service.hold_posts()
        later = self.post()
        self.assertTrue(callable(later))
        self.assertEqual([], answer_json(self.service.feed(request("aa", path=(self.channel,))))[1])
        self.service.release_posts()
        status, post = answer_json(later())
        self.assertEqual(201, status)
        self.assertEqual(["Red at last."], [p["content"] for p in
                                            answer_json(self.service.feed(request("aa", path=(self.channel,))))[1]])
        # Released: the next is taken at once.
        self.assertEqual(201, self.post("Again")[0])

    def test_a_post_dated_back_is_read_at_that_time_and_ordered_by_it(self):
        self.post("New news")
        _, first = answer_json(self.post("Old news"))
        self.assertTrue(self.service.backdate(first["id"], 1000))
        self.assertFalse(self.service.backdate("nope", 1000))
        feed = answer_json(self.service.feed(request("bb", path=(self.channel,))))[1]
        # Oldest first: the one dated back comes first now.
        self.assertEqual(["Old news", "New news"], [p["content"] for p in feed])
        self.assertEqual(1000, feed[0]["timePosted"])
        self.assertEqual([1000], [p["timePosted"] for p in self.service.state()[0]["posts"] if p["id"] == first["id"]])


def make_certificate(top):
    """A CA and a certificate for 127.0.0.1 it signed, as scripts/run makes them: (CA, cert, key)."""
    ca, cert, key = (os.path.join(top, name) for name in ("ca.pem", "cert.pem", "cert.key"))
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    extensions = os.path.join(top, "cert.ext")
    with open(extensions, "w") as out:
        out.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n")
    for command in (["req", "-x509"] + ec + ["-keyout", ca + ".key", "-out", ca, "-days", "2", "-subj", "/CN=Test CA",
                                            "-addext", "basicConstraints=critical,CA:TRUE"],
                    ["req"] + ec + ["-keyout", key, "-out", cert + ".csr", "-subj", "/CN=127.0.0.1"],
                    ["x509", "-req", "-in", cert + ".csr", "-CA", ca, "-CAkey", ca + ".key", "-set_serial", "7",
                     "-days", "2", "-extfile", extensions, "-out", cert]):
        subprocess.run(["openssl"] + command, check=True, capture_output=True)
    return ca, cert, key


class ProgramTest(unittest.TestCase):
    """webservices.py as scripts/run starts it, with its push gateway; over http here."""

    # Over https with a certificate of a CA the client trusts, or plain http.
    secure = False

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        top = self.folder.name
        tls = []
        self.context = None
        if self.secure:
            ca, cert, key = make_certificate(top)
            tls = ["--cert", cert, "--key", key]
            self.context = ssl.create_default_context(cafile=ca)
        # The phones' zelds: bb's is linked, aa's is not (its phone is off).
        os.makedirs(os.path.join(top, "push"))
        os.makedirs(os.path.join(top, "bb-run"))
        os.symlink(os.path.join(top, "bb-run"), os.path.join(top, "push", "bb"))
        self.written = os.path.join(top, "written")
        self.zelpps = os.path.join(top, "zelpps")
        with open(self.zelpps, "w") as script:
            script.write('#!/bin/sh\nprintf "%%s|%%s|%%s\\n" "$ZEL_RUNTIME_DIR" "$2" "$3" | tr "\\n" "~" >>%s\n'
                         'echo >>%s\n' % (self.written, self.written))
        os.chmod(self.zelpps, stat.S_IRWXU)
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "webservices.py"), "--push-dir", os.path.join(top, "push"),
             "--zelpps", self.zelpps] + tls, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline().split()[1])
        self.command({"cmd": "channels"})

    def tearDown(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        self.folder.cleanup()

    def command(self, line):
        self.process.stdin.write(json.dumps(line) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def http(self, method, path, pin, body=None, timeout=10):
        data = json.dumps(body).encode() if body is not None else None
        scheme = "https" if self.secure else "http"
        call = urllib.request.Request("%s://127.0.0.1:%d%s" % (scheme, self.port, path), data=data, method=method,
                                      headers={"X-PAVChannels-Client": "pin=" + pin,
                                               "Authorization": 'Digest username="x"'})
        try:
            with urllib.request.urlopen(call, timeout=timeout, context=self.context) as answer:
                return answer.status, json.loads(answer.read().decode() or "null")
        except urllib.error.HTTPError as error:
            return error.code, None

    def test_a_followers_post_reaches_its_linked_zeld_and_no_other(self):
        channel = self.http("POST", "/pavchannels/channels", "aa", {"displayName": "Garden"})[1]["id"]
        self.http("PUT", "/pavchannels/channels/%s/subscriptions/asserted" % channel, "bb", {})
        status, post = self.http("POST", "/pavchannels/channels/%s/feeds" % channel, "aa", {"content": "Hello"})
        self.assertEqual(201, status)
        # The owner's comment... and a follower's, whose push to aa finds no zeld.
        self.http("POST", "/pavchannels/channels/%s/feeds/%s/comments" % (channel, post["id"]), "bb",
                  {"content": "Hi"})
        with open(self.written) as lines:
            written = [line.rstrip("\n").rstrip("~").split("|", 2) for line in lines if line.strip()]
        self.assertEqual(1, len(written))
        runtime, path, frame = written[0]
        self.assertEqual(os.path.join(self.folder.name, "push", "bb"), runtime)
        self.assertEqual("/pps/services/push/agent", path)
        head, _, dat = frame.partition("~")
        self.assertEqual("msg::push", head)
        self.assertTrue(dat.startswith("dat:json:"))
        message = json.loads(dat[len("dat:json:"):])
        self.assertEqual(push.PUSH_APPLICATION, message["headers"]["X-ORV-PUSH-SERVICE-ID"])
        self.assertEqual("Hello", json.loads(message["data"])["Feed"]["content"])

    def test_a_held_post_whose_phone_gave_up_is_not_taken(self):
        channel = self.http("POST", "/pavchannels/channels", "aa", {"displayName": "Garden"})[1]["id"]
        self.command({"cmd": "holdPosts"})
        gave_up = threading.Thread(target=lambda: self.assertRaises(
            OSError, self.http, "POST", "/pavchannels/channels/%s/feeds" % channel, "aa", {"content": "Late"},
            timeout=0.5))
        gave_up.start()
        gave_up.join(10)
        self.command({"cmd": "releasePosts"})
        # The next request is answered after the held one's end was looked at.
        self.assertEqual(201, self.http("POST", "/pavchannels/channels/%s/feeds" % channel, "aa",
                                        {"content": "Now"})[0])
        status, posts = self.http("GET", "/pavchannels/channels/%s/feeds" % channel, "aa")
        self.assertEqual(["Now"], [post["content"] for post in posts])

    def test_posts_held_over_http_wait_for_their_release(self):
        channel = self.http("POST", "/pavchannels/channels", "aa", {"displayName": "Garden"})[1]["id"]
        self.assertEqual(200, self.http("POST", "/standin/holdPosts", "aa")[0])
        answered = []
        sending = threading.Thread(target=lambda: answered.append(
            self.http("POST", "/pavchannels/channels/%s/feeds" % channel, "aa", {"content": "Wait"}, timeout=30)))
        sending.start()
        sending.join(1.0)
        self.assertEqual([], answered)
        self.assertEqual(200, self.http("GET", "/pavchannels/channels/%s/feeds" % channel, "aa")[0])
        self.assertEqual({"ok": True}, self.command({"cmd": "releasePosts"}))
        sending.join(10)
        self.assertEqual(201, answered[0][0])
        self.assertEqual("Wait", answered[0][1]["content"])

    def test_a_scripted_channel_followed_is_among_the_followers_channels(self):
        # As phone.routes scripts Town Bakery: its (un)subscription answered by routes of its own.
        for method in ("PUT", "DELETE"):
            self.command({"cmd": "route", "method": method, "path": "/pavchannels/channels/CAFE01/subscriptions/asserted",
                          "status": 200, "body": "{}"})
        subscriptions = "/pavchannels/subscribers/asserted/channels"
        self.assertEqual(200, self.http("PUT", "/pavchannels/channels/CAFE01/subscriptions/asserted", "bb", {})[0])
        self.assertEqual((200, {"channels": ["CAFE01"]}), self.http("GET", subscriptions, "bb"))
        self.assertEqual((200, {"channels": []}), self.http("GET", subscriptions, "aa"))
        self.assertEqual(200, self.http("DELETE", "/pavchannels/channels/CAFE01/subscriptions/asserted", "bb")[0])
        self.assertEqual((200, {"channels": []}), self.http("GET", subscriptions, "bb"))


class SecureProgramTest(ProgramTest):
    """The same over https alone, as scripts/run's phones reach it: a held post whose phone gave up
    is still seen through the TLS layer."""

    secure = True

    def test_plain_http_is_not_served(self):
        with self.assertRaises(OSError):
            urllib.request.urlopen("http://127.0.0.1:%d/pavchannels/channels/x" % self.port, timeout=5)


if __name__ == "__main__":
    unittest.main()
