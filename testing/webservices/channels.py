"""The channels, promoted-content and channel media services as the web services' stand-in keeps them
in memory once its channels mode is on: every request a core sends in the channel flows is answered
from the requests before it, for whichever phone sends it.

A caller is the phone whose PIN its "X-PAVChannels-Client" (channels) or "X-Meadow-Client" (promoted
content) header names; the channels service's requests must answer its digest challenge (any
password passes). A channel it creates has the fields it sent and a new id, which is the PIN
others follow it by; it owns the channel and alone may change it, post to it and remove its posts.
Posts and comments are kept and listed for every caller; counts of reads, hypes and visits are kept
per post and channel. Media uploads are kept and served back. Unknown channels and posts get 404,
what the caller may not do 403, a body that is no JSON object 400.

Featured channels of any country are the channels users made, then the channels the scripted
routes answer for (their documents as those routes give them, through "scripted").
While posts are held (hold_posts), an owner's new post waits: answer() gives a function instead of
an answer, which the caller runs once release_posts() let the posts go (until then the phone keeps
the post among its pending posts).
What a phone would be pushed (the push gateway's part) collects in "pushes" as (PIN, payload) for
the caller to deliver: a new post, a removed post (the post marked deleted) and the changed channel
(its document) to the channel's followers, and to its owner the post with its new counts when a
follower comments, hypes it or takes a hype back.

Answers are (status, body bytes, headers); answer() gives None for a request it does not serve.
"""

import threading

import json
import re
import struct
import time
import urllib.parse

# The channel document's members the create and update bodies carry, as the service keeps them.
CHANNEL_MEMBERS = ("displayName", "description", "defaultInvitationMsg", "moderationOn", "chatEnabled",
                   "welcomeMessage", "customStatus", "phoneNumber", "contactEmailAddress", "additionalInfo",
                   "webAddress", "showMap", "badge", "commentsEnabled", "locationLatitude", "locationLongitude",
                   "avatarUrl", "ownerPin")
OWNER_MEMBERS = ("name", "businessName", "emailAddress", "secondaryEmailAddress", "phoneNumber")
ADDRESS_MEMBERS = ("street", "city", "region", "postalCode", "country")
LOCATION_MEMBERS = ("country", "city", "address")


def caller(headers, name):
    """The PIN in a client header such as "device=Zel, os=.., pin=ca978112, app_version=..."."""
    for item in (headers.get(name) or "").split(","):
        key, _, value = item.strip().partition("=")
        if key == "pin":
            return value
    return ""


def json_answer(status, document):
    return status, json.dumps(document).encode(), [("Content-Type", "application/json")]


def picture_size(data):
    """Width and height of a PNG or JPEG; None for anything else."""
    if data[:8] == b"\x89PNG\r\n\x1a\n" and len(data) >= 24:
        return struct.unpack(">II", data[16:24])
    if data[:2] == b"\xff\xd8":
        at = 2
        while at + 9 < len(data) and data[at] == 0xFF:
            marker, length = data[at + 1], struct.unpack(">H", data[at + 2:at + 4])[0]
            # Start of frame (baseline, progressive...), not the DHT, JPG and DAC markers.
            if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
                height, width = struct.unpack(">HH", data[at + 5:at + 9])
                return width, height
            at += 2 + length
    return None


class Channels:
    def __init__(self):
        self.reset()

    def reset(self):
        self.owners = {}
        self.channels = {}
        self.subscriptions = {}
        self.posts = {}
        self.comments = {}
        # Tag name ("READ", "HYPED") to tag id to the PINs that set it.
        self.tags = {"READ": {}, "HYPED": {}}
        self.media = {}
        self.next_number = 0
        self.pushes = []
        self.scripted = lambda: []
        self.released = threading.Event()
        self.released.set()

    def hold_posts(self):
        self.released.clear()

    def release_posts(self):
        self.released.set()

    def prv_push_post(self, channel_id, post, pins):
        for pin in sorted(pins):
            self.pushes.append((pin, {"Feed": self.prv_post_document(channel_id, post, pin)}))

    def prv_followers(self, channel_id):
        return sorted(self.subscriptions.get(channel_id, {}))

    def prv_post_changed(self, channel_id, post, by):
        """A follower's comment, hype or unhype: the post's counts changed, pushed to its owner."""
        post["timeUpdated"] = max(int(time.time() * 1000), post.get("timeUpdated", 0) + 1)
        owner = self.channels[channel_id]["owner"]
        if owner != by:
            self.prv_push_post(channel_id, post, [owner])

    def prv_number(self):
        self.next_number += 1
        return self.next_number

    def state(self):
        """What the service holds, for tests: each channel with its owner, subscribers and posts."""
        out = []
        for channel_id, channel in self.channels.items():
            out.append({"id": channel_id, "displayName": channel.get("displayName", ""),
                        "description": channel.get("description", ""), "owner": channel["owner"],
                        "subscribers": sorted(self.subscriptions.get(channel_id, {})),
                        "posts": [{"id": p["id"], "title": p.get("title", ""), "content": p["content"],
                                   "timePosted": p["timePosted"],
                                   "comments": [c["content"] for c in self.comments.get(p["id"], [])]}
                                  for p in self.posts.get(channel_id, [])]})
        return out

    def backdate(self, post_id, time_posted):
        """The post and its comments as if made at that time (ms); False for an unknown post."""
        for posts in self.posts.values():
            for post in posts:
                if post["id"] == post_id:
                    post["timePosted"] = post["timeUpdated"] = time_posted
                    for comment in self.comments.get(post_id, []):
                        comment["timePosted"] = comment["timeUpdated"] = time_posted
                    return True
        return False

    def answer(self, method, path, query, headers, body, base):
        # The channels service is behind HTTP digest authentication: the client's first request
        # (which carries no body) gets the challenge, and the client sends again with the body.
        if path.startswith("/pavchannels/") and not (headers.get("Authorization") or "").startswith("Digest "):
            challenge = 'Digest realm="channels", qop="auth", nonce="c4a11e9e", algorithm=MD5'
            return 401, b"denied", [("WWW-Authenticate", challenge)]
        for route_method, pattern, handler in self.routes:
            if route_method != method:
                continue
            match = re.fullmatch(pattern, path)
            if match:
                request = {"path": match.groups(), "query": urllib.parse.parse_qs(query), "headers": headers,
                           "body": body, "base": base, "pin": caller(headers, "X-PAVChannels-Client")
                           or caller(headers, "X-Meadow-Client")}
                return handler(self, request)
        return None

    # Documents.

    def prv_channel_document(self, channel_id, pin):
        channel = self.channels[channel_id]
        document = {key: value for key, value in channel.items() if key in CHANNEL_MEMBERS}
        document.update({"id": channel_id, "creationTime": channel["creationTime"],
                         "lastModifiedTime": channel["lastModifiedTime"],
                         "subscriberCount": len(self.subscriptions.get(channel_id, {})),
                         "postCount": len(self.posts.get(channel_id, [])), "visitCount": channel["visits"],
                         "metrics": [{"name": "SUBSCRIBE_COUNT"}, {"name": "POST_COUNT"}, {"name": "VISIT_COUNT"}]})
        if channel.get("location"):
            document["location"] = dict(channel["location"])
        if channel["owner"] == pin:
            document["mediaStorageAttrs"] = self.prv_media_attributes(channel_id, channel["base"])
        return document

    def prv_media_attributes(self, channel_id, base):
        return {"authHeader": "media-" + channel_id, "url": "%s/media/%s" % (base, channel_id)}

    def prv_tag(self, channel_id, post_id):
        return channel_id + "_" + post_id

    def prv_post_document(self, channel_id, post, pin):
        tag = self.prv_tag(channel_id, post["id"])
        readers = self.tags["READ"].get(tag, set())
        hypers = self.tags["HYPED"].get(tag, set())
        document = dict(post)
        document.update({"commentCount": len(self.comments.get(post["id"], [])), "readCount": len(readers),
                         "likeCount": len(hypers), "read": pin in readers, "liked": pin in hypers})
        return document

    def prv_owner_document(self, pin):
        owner = self.owners.get(pin, {})
        document = {key: owner[key] for key in OWNER_MEMBERS if key in owner}
        if owner.get("address"):
            document["address"] = dict(owner["address"])
        document["channels"] = [c for c, channel in self.channels.items() if channel["owner"] == pin]
        return document

    # Pages of posts and comments, oldest first unless reversed, from or to a reference (which the
    # page holds: the client's range of a page includes it).

    @staticmethod
    def prv_page(items, query, id_name):
        def first(name):
            values = query.get(name)
            return values[0] if values else None
        ordered = sorted(items, key=lambda item: (item["timePosted"], item["id"]))
        if first("from") is not None:
            reference = (int(first("from")), first("from" + id_name) or "")
            ordered = [item for item in ordered if (item["timePosted"], item["id"]) >= reference]
        if first("to") is not None:
            reference = (int(first("to")), first("to" + id_name) or "")
            ordered = [item for item in ordered if (item["timePosted"], item["id"]) <= reference]
        if first("reverse") == "true":
            ordered.reverse()
        if first("limit") is not None:
            ordered = ordered[:int(first("limit"))]
        return ordered

    @staticmethod
    def prv_body(request):
        try:
            document = json.loads(request["body"].decode("utf-8") or "{}")
        except ValueError:
            return None
        return document if isinstance(document, dict) else None

    def prv_known(self, channel_id):
        return channel_id in self.channels

    # The channels service.

    def create_owner(self, request):
        created = request["pin"] not in self.owners
        self.owners.setdefault(request["pin"], {})
        return json_answer(201 if created else 409, {})

    def get_owner(self, request):
        return json_answer(200, self.prv_owner_document(request["pin"]))

    def update_owner(self, request):
        body = self.prv_body(request)
        if body is None:
            return json_answer(400, {"error": "not a JSON object"})
        owner = self.owners.setdefault(request["pin"], {})
        for key in OWNER_MEMBERS:
            if key in body:
                owner[key] = body[key]
        if isinstance(body.get("address"), dict):
            address = owner.setdefault("address", {})
            address.update({key: body["address"][key] for key in ADDRESS_MEMBERS if key in body["address"]})
        return json_answer(200, self.prv_owner_document(request["pin"]))

    def scripted_subscription(self, method, path, headers):
        """A phone's (un)subscription that a scripted route answered (a channel of the routes, not
        of this mode): the phone's subscriptions list it as the service's would."""
        match = re.fullmatch(self.CHANNELS + "/subscriptions/asserted", path)
        pin = caller(headers, "X-PAVChannels-Client")
        if not match or not pin:
            return
        if method == "PUT":
            self.subscriptions.setdefault(match.group(1), {})[pin] = ""
        elif method == "DELETE":
            self.subscriptions.get(match.group(1), {}).pop(pin, None)

    def subscribed(self, request):
        return json_answer(200, {"channels": [c for c, pins in self.subscriptions.items() if request["pin"] in pins]})

    def create_channel(self, request):
        body = self.prv_body(request)
        if body is None or not str(body.get("displayName") or "").strip():
            return json_answer(400, {"error": "a channel needs a displayName"})
        channel_id = "%06X" % (0xA00000 + self.prv_number())
        now = int(time.time() * 1000)
        channel = {key: body[key] for key in CHANNEL_MEMBERS if key in body and body[key] is not None}
        location = body.get("location")
        if isinstance(location, dict):
            channel["location"] = {key: location[key] for key in LOCATION_MEMBERS if location.get(key) is not None}
        channel.update({"owner": request["pin"], "creationTime": now, "lastModifiedTime": now, "visits": 0,
                        "base": request["base"]})
        self.owners.setdefault(request["pin"], {})
        self.channels[channel_id] = channel
        return json_answer(201, self.prv_channel_document(channel_id, request["pin"]))

    def get_channel(self, request):
        channel_id = request["path"][0]
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        return json_answer(200, self.prv_channel_document(channel_id, request["pin"]))

    def update_channel(self, request):
        channel_id = request["path"][0]
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        channel = self.channels[channel_id]
        if channel["owner"] != request["pin"]:
            return json_answer(403, {"error": "not the channel's owner"})
        body = self.prv_body(request)
        if body is None:
            return json_answer(400, {"error": "not a JSON object"})
        channel.update({key: body[key] for key in CHANNEL_MEMBERS if key in body and key != "ownerPin"})
        if isinstance(body.get("location"), dict):
            channel.setdefault("location", {}).update(
                {key: body["location"][key] for key in LOCATION_MEMBERS if key in body["location"]})
        channel["lastModifiedTime"] = int(time.time() * 1000)
        for pin in self.prv_followers(channel_id):
            self.pushes.append((pin, {"Channel": self.prv_channel_document(channel_id, pin)}))
        return json_answer(200, self.prv_channel_document(channel_id, request["pin"]))

    def media_attributes(self, request):
        channel_id = request["path"][0]
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        return json_answer(200, self.prv_media_attributes(channel_id, request["base"]))

    def subscribe(self, request):
        channel_id = request["path"][0]
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        body = self.prv_body(request) or {}
        self.subscriptions.setdefault(channel_id, {})[request["pin"]] = body.get("joinMethod", "")
        return json_answer(200, {})

    def unsubscribe(self, request):
        channel_id = request["path"][0]
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        self.subscriptions.get(channel_id, {}).pop(request["pin"], None)
        return json_answer(200, {})

    def feed(self, request):
        channel_id = request["path"][0]
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        page = self.prv_page(self.posts.get(channel_id, []), request["query"], "FeedId")
        return json_answer(200, [self.prv_post_document(channel_id, post, request["pin"]) for post in page])

    def add_post(self, request):
        channel_id = request["path"][0]
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        if self.channels[channel_id]["owner"] != request["pin"]:
            return json_answer(403, {"error": "only the channel's owner posts"})
        body = self.prv_body(request)
        if body is None or not isinstance(body.get("content"), str):
            return json_answer(400, {"error": "a post needs its content"})
        if not self.released.is_set():
            return lambda: self.prv_take_post(channel_id, body, request["pin"])
        return self.prv_take_post(channel_id, body, request["pin"])

    def prv_take_post(self, channel_id, body, pin):
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        now = int(time.time() * 1000)
        # A post's id is the service's own across channels (a core keeps posts by it alone).
        post = {"id": "%s-p%d" % (channel_id, self.prv_number()), "channelId": channel_id,
                "content": body["content"], "timePosted": now, "timeUpdated": now}
        for key in ("title", "image"):
            if isinstance(body.get(key), str):
                post[key] = body[key]
        self.posts.setdefault(channel_id, []).append(post)
        self.prv_push_post(channel_id, post, self.subscriptions.get(channel_id, {}))
        return json_answer(201, self.prv_post_document(channel_id, post, pin))

    def prv_post(self, channel_id, post_id):
        for post in self.posts.get(channel_id, []):
            if post["id"] == post_id:
                return post
        return None

    def get_post(self, request):
        channel_id, post_id = request["path"]
        post = self.prv_post(channel_id, post_id)
        if post is None:
            return json_answer(404, {"error": "no such post"})
        return json_answer(200, self.prv_post_document(channel_id, post, request["pin"]))

    def remove_post(self, request):
        channel_id, post_id = request["path"]
        post = self.prv_post(channel_id, post_id)
        if post is None:
            return json_answer(404, {"error": "no such post"})
        if self.channels[channel_id]["owner"] != request["pin"]:
            return json_answer(403, {"error": "only the channel's owner removes posts"})
        self.posts[channel_id].remove(post)
        self.comments.pop(post_id, None)
        # The followers' cores take the post's sequence from its id and time posted.
        removed = {"channelId": channel_id, "id": post_id, "timePosted": post["timePosted"], "deleted": True}
        for pin in self.prv_followers(channel_id):
            self.pushes.append((pin, {"Feed": dict(removed)}))
        return json_answer(200, {})

    def comments_page(self, request):
        channel_id, post_id = request["path"]
        if self.prv_post(channel_id, post_id) is None:
            return json_answer(404, {"error": "no such post"})
        return json_answer(200, self.prv_page(self.comments.get(post_id, []), request["query"], "CommentId"))

    def add_comment(self, request):
        channel_id, post_id = request["path"]
        if self.prv_post(channel_id, post_id) is None:
            return json_answer(404, {"error": "no such post"})
        channel = self.channels[channel_id]
        if channel.get("commentsEnabled") is False:
            return json_answer(403, {"error": "comments are off"})
        body = self.prv_body(request)
        if body is None or not isinstance(body.get("content"), str):
            return json_answer(400, {"error": "a comment needs its content"})
        now = int(time.time() * 1000)
        comment = {"id": "%s-c%d" % (channel_id, self.prv_number()), "postId": post_id, "feedId": post_id,
                   "content": body["content"],
                   "displayName": body.get("displayName") or "", "byOwner": channel["owner"] == request["pin"],
                   "timePosted": now, "timeUpdated": now}
        if body.get("regId") is not None:
            comment["regId"] = body["regId"]
        self.comments.setdefault(post_id, []).append(comment)
        self.prv_post_changed(channel_id, self.prv_post(channel_id, post_id), request["pin"])
        return json_answer(201, comment)

    # The promoted-content service: visits, reads and hypes.

    def visit(self, request):
        channel_id = urllib.parse.unquote(request["path"][0])
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        self.channels[channel_id]["visits"] += 1
        return json_answer(200, {"count": self.channels[channel_id]["visits"]})

    def prv_tag_ids(self, request):
        body = self.prv_body(request) or {}
        return [urllib.parse.unquote(tag) for tag in body.get("ids", []) if isinstance(tag, str)]

    def prv_count(self, name, tag):
        if name == "COMMENT":
            channel_id, _, post_id = tag.partition("_")
            while post_id and self.prv_post(channel_id, post_id) is None and "_" in post_id:
                # A channel id with "_" in it: the post's id is the last part.
                head, _, post_id = post_id.partition("_")
                channel_id += "_" + head
            return len(self.comments.get(post_id, []))
        return len(self.tags.get(name, {}).get(tag, set()))

    def read(self, request):
        tags = self.prv_tag_ids(request)
        for tag in tags:
            self.tags["READ"].setdefault(tag, set()).add(request["pin"])
        return json_answer(200, {"READ": [{"id": tag, "count": self.prv_count("READ", tag)} for tag in tags]})

    def counts(self, request):
        body = self.prv_body(request) or {}
        tags = self.prv_tag_ids(request)
        names = [name for name in body.get("tags", []) if isinstance(name, str)]
        return json_answer(200, {name: [{"id": tag, "count": self.prv_count(name, tag)} for tag in tags]
                                 for name in names})

    def prv_tagged_post(self, tag):
        """The channel and post a tag "CHANNEL_POST" names, or (None, None)."""
        for channel_id, posts in self.posts.items():
            for post in posts:
                if tag == self.prv_tag(channel_id, post["id"]):
                    return channel_id, post
        return None, None

    def hype(self, request):
        tag = urllib.parse.unquote(request["path"][0])
        hypers = self.tags["HYPED"].setdefault(tag, set())
        new = request["pin"] not in hypers
        hypers.add(request["pin"])
        channel_id, post = self.prv_tagged_post(tag)
        if new and post is not None:
            self.prv_post_changed(channel_id, post, request["pin"])
        return json_answer(200, {"HYPED": [{"id": tag, "count": self.prv_count("HYPED", tag)}]})

    def unhype(self, request):
        tag = urllib.parse.unquote(request["path"][0])
        hypers = self.tags["HYPED"].get(tag, set())
        was = request["pin"] in hypers
        hypers.discard(request["pin"])
        channel_id, post = self.prv_tagged_post(tag)
        if was and post is not None:
            self.prv_post_changed(channel_id, post, request["pin"])
        return json_answer(200, {})

    def featured(self, request):
        made = [self.prv_channel_document(channel_id, request["pin"]) for channel_id in self.channels]
        return json_answer(200, made + list(self.scripted()))

    # Channel media: pictures uploaded and served back.

    def upload(self, request):
        channel_id = request["path"][0]
        if not self.prv_known(channel_id):
            return json_answer(404, {"error": "no such channel"})
        number = str(self.prv_number())
        self.media[number] = request["body"]
        width, height = picture_size(request["body"]) or (720, 720)
        url = "%s/media/%s/file/%s" % (request["base"], channel_id, number)
        return json_answer(200, {"loginResults": {"result": 0, "publishresult": {
            "code": 200, "url": url, "fullRes": {"x": width, "y": height}}}})

    def download(self, request):
        data = self.media.get(request["path"][1])
        if data is None:
            return json_answer(404, {"error": "nothing kept under that number"})
        kind = "image/png" if data[:4] == b"\x89PNG" else "image/jpeg"
        return 200, data, [("Content-Type", kind)]

    ID = r"([A-Za-z0-9~_.%-]+)"
    CHANNELS = "/pavchannels/channels/" + ID
    routes = [
        ("POST", r"/pavchannels/channelOwners/?", create_owner),
        ("GET", r"/pavchannels/channelOwners/asserted", get_owner),
        ("PUT", r"/pavchannels/channelOwners/asserted", update_owner),
        ("GET", r"/pavchannels/subscribers/asserted/channels", subscribed),
        ("GET", r"/pavchannels/featuredChannels/([A-Za-z]{2})", featured),
        ("POST", r"/pavchannels/channels/?", create_channel),
        ("GET", CHANNELS, get_channel),
        ("PUT", CHANNELS, update_channel),
        ("GET", CHANNELS + "/mediaStorageAttrs", media_attributes),
        ("PUT", CHANNELS + "/subscriptions/asserted", subscribe),
        ("DELETE", CHANNELS + "/subscriptions/asserted", unsubscribe),
        ("GET", CHANNELS + "/feeds/?", feed),
        ("POST", CHANNELS + "/feeds/?", add_post),
        ("GET", CHANNELS + "/feeds/" + ID + "/?", get_post),
        ("PUT", CHANNELS + "/feeds/" + ID + "/deleted", remove_post),
        ("GET", CHANNELS + "/feeds/" + ID + "/comments", comments_page),
        ("POST", CHANNELS + "/feeds/" + ID + "/comments", add_comment),
        ("PUT", "/tag/VISIT/" + ID, visit),
        ("POST", "/tag/READ", read),
        ("POST", "/tag/count", counts),
        ("PUT", "/tag/HYPED/" + ID, hype),
        ("DELETE", "/tag/HYPED/" + ID, unhype),
        ("POST", "/media/" + ID + "/arbor/FlashPutFile", upload),
        ("GET", "/media/" + ID + "/file/([0-9]+)", download),
    ]
