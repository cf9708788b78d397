"""A crawl of the whole UI of a set-up phone's pav, through its driver (uidriver.py).

From each tab's first page it acts on everything the driver lists in front ("controls": actions of
the bar, the overflow and the title bar, the application menu, buttons, toggles and check boxes,
every segment and choice, tiles, the first row of each kind of every list and, of the rows of a
kind, the first of each control they hold, a recipients field's completions of a name typed into
it, the button of a toast a step showed, a chat's composer tapped to draw it with the keyboard up),
and on every page, sheet or dialog that opens,
depth-bounded, each distinct screen once, backing out each time (through a page's own Back, as the
driver's back does). A toggle is turned back once its effect is drawn, a picker of dates and times
opened is drawn open and closed (its wheels are not turned). Each screen reached is drawn
(the driver's screenshot, with its layout check) and recorded with the road to it.

What it does not press: a way out (it backs out itself), a title bar's accept action (it would
commit a form), a text field (typing opens nothing), and, in a sheet, what would commit or destroy;
on a page, what destroys comes last; what destroys without asking (a member removed from a group) is
recorded, as what the screens drawn after it show changed. A dialog's other buttons (its
confirmations: Delete, Leave) are pressed last of all, each by taking its road again, once nothing
else is left to crawl: what they remove no later step needs. What it writes, in OUTDIR: NNN-NAME.png
and NNN-NAME.layout.json per screen, crawl.json (the screens, the documents reached and not reached,
the changes done without asking), documents.txt and index.html. PAV_CRAWL_PICTURES names the folder
(one the phone's services send from) where the pictures the pickers answer with are put; else
OUTDIR. PAV_CRAWL_APPLICATION is the group id of a third-party application the phone runs,
PAV_CRAWL_PLATFORM_APPLICATION that of one of the platform's own: the crawl opens their invitation
cards as they would. PAV_CRAWL_ROAD ("TAB|COMMAND|..."), a tab and the driver's commands that reach
a screen from it, crawls that screen alone (what it opens, drawn, and not the application menu)
instead of the tabs. Of an album's pictures (SPREAD) it opens the first, the middle and the last.

PAV_CRAWL_BOUNDS=1 makes it the pass at real use's bounds (run on the big phones, which hold a
year's lists): it walks the tabs to the pages and sheets they open, pressing nothing that destroys,
consumes or only turns a setting, and fills each screen it reaches as real use does: each text field
to its bound (BOUND characters, which a field with a bound of its own cuts, saying "This field is
full"), each recipients field with RECIPIENTS tokens (names of the store's contacts completed, else
addresses confirmed), then opens each drop-down at its last option (the user's own options, 20 of
them, make it long). What a filled screen opens is walked from that screen as it was found, so
what commits there (Send, Save) has nothing to commit. The screen is drawn so, with the layout
check: a control off the screen that
no scroll reaches, or a list squeezed under a few rows, is a fault of that screen; so is a control
the finger could no longer reach (a completion, an option, a field) while filling it.
"""
import html
import itertools
import json
import os
import re
import shutil
import struct
import sys
import time

# The checkout stays as it is: no compiled modules beside the scripts.
sys.dont_write_bytecode = True
from storednames import pins_drawn_for_names, stored_names  # noqa: E402
from uidriver import Failure, front, press  # noqa: E402

MAX_DEPTH = 6
# Of a long drop-down (the countries), its first and last values stand for the others.
MOST_CHOICES = 12
# What is typed into a recipients field, each in turn until one is completed: the start of names
# the phones' people (Bea, Cy) and address book (Ben Moss, Cleo Reed) have. Of its completions,
# the first few are picked.
QUERIES = ("B", "C")
MOST_COMPLETIONS = 3
# How long a screen may take to settle after an action, and how often it is read meanwhile.
SETTLE_S = 6.0
POLL_S = 0.12
# A toast's longest time on the screen, with a button to press.
TOAST_S = 6.5

WAY_OUT = re.compile(r"^(cancel|close|back|done|ok|skip|not now|dismiss|continue|no|yes|exit)$", re.I)
# Of a dialog, what leaves it unanswered; its other buttons (Continue, Yes, Delete) confirm.
DIALOG_WAY_OUT = re.compile(r"^(cancel|close|back|no|not now|dismiss)$", re.I)
COMMITS = re.compile(r"^(send|save|post|create|invite|accept|start|submit|update|join|apply|add|confirm|"
                     r"publish|share|set|next|finish|restore|decline)\b", re.I)
DESTROYS = re.compile(r"(delete|remove|block|end chat|end chats|leave|clear|sign out|log out|reset|unfollow|"
                      r"unsubscribe|report|decline|ignore)", re.I)
# What ends the thing a screen shows (an invitation accepted): pressed last, after what destroys.
CONSUMES = re.compile(r"(^|: )(accept|join)\b", re.I)

# The tabs whose dialogs' confirmations are pressed last, in this order: a group left or a contact
# deleted takes its chats with it.
CONFIRM_LAST = ("groups", "contacts")

# Pickers the crawl completes, each opened by the control named: what their Done opens is a screen
# of its own (a channel invitation's message). The first row is chosen, then Done pressed.
COMPLETES = {"ContactPickerMultiplePage": "Invite to Channel"}

# Rows the crawl takes beside the first of their kind, each with the file a picker then answers:
# the Attach sheet's File with a file over the size a transfer takes (the dialog that says so).
EXTRAS = {"AttachItemsPane": ("File", "large")}

# Fields a user starts to write in (a chat's composer): each screen that offers one is drawn once
# more with it tapped, the keyboard up, which must leave the field in sight.
KEYBOARD_FIELDS = ("Write a message",)

# Screens whose rows of a kind (a part of their rowKind) the crawl also opens at the start, the
# middle and the end of the list, each drawn: an album's pictures ("Picture 1", "Picture 15" of 30
# and the last), whose viewer draws the neighbours beside the picture it opens on.
SPREAD = {"GroupPictureAlbums": "|pav::GroupPicture/"}
PICTURE_ROW = re.compile(r"^Picture ([0-9]+)$")

# What other applications open in pav (the driver's invoke), crawled after the tabs, each card
# pooled after: a picture set as the avatar, a picture and a text shared to a group, a third-party
# application's invitation to download it and one of the platform's own applications inviting a
# user of its own to PAV, each asked by the application as its own button asks. "{picture}" is the
# picture the pickers answer with, "{gif}" a GIF, "{application}" and "{platformApplication}" the
# group ids of those applications (PAV_CRAWL_APPLICATION, PAV_CRAWL_PLATFORM_APPLICATION): an
# invocation of an application the phone does not run is left out.
INVOCATIONS = [
    {"label": "set as avatar", "target": "sys.pav.imagehandler", "action": "wm.action.SET",
     "mime": "image/gif", "uri": "file://{gif}"},
    {"label": "share to a group", "target": "sys.wmgroups.sharehandler", "action": "wm.action.SHARE",
     "mime": "image/png", "uri": "file://{picture}"},
    {"label": "share a text to a group", "target": "sys.wmgroups.sharehandler", "action": "wm.action.SHARE",
     "mime": "text/plain", "data": "Look at this"},
    {"label": "invite to download an application", "target": "sys.socialplatform",
     "action": "pav.sp.action.DOWNLOAD_INVITE", "source": "{application}",
     "data": '{"contactPicker":{"payload":{"DownloadContactPicker":{}}}}'},
    {"label": "invite a player to PAV", "target": "sys.socialplatform", "action": "wm.action.INVITEPAV",
     "mime": "application/vnd.socialplatform.data", "source": "{platformApplication}",
     "data": '{"contactInvitation":{"ecoid":"eco-e","display_name":"Eve","invite_msg":"Let\'s play on PAV"}}'},
]
# On the set-up dialog, before the phone is set up: what opens its dialogs and sheet, never what
# restores or exits.
SET_UP_PRESSES = ("Learn more", "Continue", "Restore with an email address")

# Documents a crawl of a set-up phone does not reach, and why.
NOT_REACHED = {
    "TPAComposeInviteSheet.qml": "invites to PAV a user of one of the platform's own applications: the phone "
                                 "runs none (only root gives Games a group id of its own)",
    "SetupIncompleteCard.qml": "a card another application opens before the set-up is complete: the set-up "
                               "dialog of the application stays in front of it",
}


# The pass at real use's bounds: what fills a field with no bound of its own, how many tokens a
# recipients field is given, and the toast a field full at its own bound shows.
BOUND = 2000
RECIPIENTS = 100
FULL = "This field is full"
# What the pass does not press: it fills screens, it does not change the phone's things.
BOUNDS_SKIPS = ("toggle", "picker", "wheel", "more", "choice")
# Forms whose fields come a step in, past a page that says what they are for: the step it takes.
BOUNDS_STEPS = {"CreateChannelPage": "Continue"}

PLACE = {"name": "North beach", "latitude": "45.52", "longitude": "-73.57", "city": "Town", "country": "Canada"}


class Crawl:
    def __init__(self, out, assets, timeout, pictures=None, applications=None):
        self.out = out
        # The group ids of the applications the phone runs, by their placeholder.
        self.applications = {k: v for k, v in (applications or {}).items() if v}
        self.assets = assets
        pictures = pictures or out
        os.makedirs(pictures, exist_ok=True)
        self.picture = os.path.join(pictures, "picked.png")
        shutil.copyfile(os.path.join(assets, "images", "GroupsIcons", "11.png"), self.picture)
        # A file larger than any transfer takes; sparse, it costs no disk.
        self.large = os.path.join(out, "minutes.pdf")
        with open(self.large, "wb") as large:
            large.truncate(7 * 1024 * 1024)
        # A GIF, which the avatar's cropper takes in a sheet of its own.
        self.gif = os.path.join(pictures, "picked.gif")
        write_gif(self.gif, 96, 96)
        self.timeout = timeout
        self.ids = ("crawl.%d.%d" % (os.getpid(), n) for n in itertools.count())
        self.screens = []
        self.seen = set()
        self.done = set()
        self.tabs = []
        self.skipped = []
        self.errors = []
        # What the crawl met that is no fault: a screen that closed itself once its job was done.
        self.notes = []
        self.walked = set()
        self.completed = set()
        self.extras = set()
        self.variants = {}
        # A dialog's confirmations, pressed once all else is crawled: [the roads that reached the
        # dialog, the button, the dialog's screen].
        self.confirmations = []
        # What destroyed without asking: {"after": the number of screens drawn before it, "change"}.
        self.changes = []
        self.spread_done = set()
        # A crawl of one screen (PAV_CRAWL_ROAD) leaves the application menu to the tabs' crawl.
        self.focused = False
        self.verbose = bool(os.environ.get("PAV_CRAWL_VERBOSE"))
        # The phone's core store: each screen is checked against the names it keeps.
        self.store = os.environ.get("PAV_CRAWL_STORE")
        # The pass at real use's bounds, and the screens it filled.
        self.bounds = bool(os.environ.get("PAV_CRAWL_BOUNDS"))
        self.filled = set()
        # The names of the store's people, which recipients fields complete.
        self.names = None

    # ---- the driver

    def command(self, command, **attributes):
        return press(command, list(attributes.items()), self.ids, self.timeout)

    def dump(self):
        return self.command("dump")[1]

    def settled(self):
        """The scene once it stops changing (what the front is and shows), or after SETTLE_S."""
        deadline = time.monotonic() + SETTLE_S
        last = self.dump()
        while time.monotonic() < deadline:
            time.sleep(POLL_S)
            scene = self.dump()
            if self.looks(scene) == self.looks(last):
                return scene
            last = scene
        return last

    @staticmethod
    def looks(scene):
        top = front(scene)
        return (signature(scene), tuple(top.get("texts", [])), json.dumps(scene.get("lists", [])))

    def toasts_out(self):
        """Waits for the toasts shown to go (TOAST_S at most)."""
        deadline = time.monotonic() + TOAST_S
        while self.dump().get("toastsShown") and time.monotonic() < deadline:
            time.sleep(POLL_S)

    def controls(self):
        # A toast takes the presses under it for a few seconds: the crawl waits for it to go.
        self.toasts_out()
        result, scene = self.command("controls")
        return scene.get("controls", []) if result == "ok" else []

    # ---- screens

    def shoot(self, scene, road, key, found=()):
        if key in self.seen:
            return
        self.seen.add(key)
        name = re.sub(r"[^A-Za-z0-9]+", "-", key).strip("-")[:60]
        file = "%03d-%s.png" % (len(self.screens) + 1, name)
        path = os.path.join(self.out, file)
        result, drawn = self.command("screenshot " + path)
        faults = []
        if result != "ok":
            faults.append("not drawn: %s" % result)
        else:
            try:
                with open(path[:-len(".png")] + ".layout.json") as layout:
                    faults = json.load(layout)["faults"]
            except (OSError, ValueError, KeyError) as error:
                faults.append("no record of what was drawn: %s" % error)
            if self.store:
                names = stored_names(self.store)
                if names is None:
                    faults.append("the core's store %s can't be read" % self.store)
                else:
                    faults += pins_drawn_for_names(names, drawn or scene)
        faults = list(found) + faults
        top = front(drawn or scene)
        self.screens.append({"file": file, "key": key, "front": top.get("class", ""),
                             "objectName": top.get("objectName", ""), "documents": scene.get("documents", []),
                             "road": [step_text(step) for step in road], "faults": faults,
                             "bounds": key.endswith(" [at its bounds]")})
        print("crawl: %s: %s%s" % (file, " > ".join(step_text(s) for s in road) or "(start)",
                                   " (%d faults)" % len(faults) if faults else ""), flush=True)

    # ---- walking

    def page_key(self, scene, listed):
        """A distinct screen: the document its front was made from (else its class and object name),
        told apart by what it offers (a contact's profile and the own one are one document)."""
        base = screen_key(scene)
        offers = tuple(sorted(c["label"] for c in listed if c["kind"] in ("action", "button") and
                              c.get("role") != "back"))
        variants = self.variants.setdefault(base, [])
        if offers not in variants:
            variants.append(offers)
        index = variants.index(offers)
        return base if index == 0 else "%s %d" % (base, index + 1)

    def walk(self, road, depth, fresh=False):
        """Draws the screen in front and walks what it offers, unless a road walked it before (fresh:
        walked again, as another application's card of the same look holds what it was given)."""
        scene = self.settled()
        listed = first_of_kind(numbered(few_choices(self.controls())))
        if scene.get("choosing"):
            # Rows being chosen: what the choosing offers is its bar's actions and the rows; the
            # rest of the page is the page's own, walked without choosing.
            listed = [c for c in listed if c["kind"] in ("action", "row")]
        page = self.page_key(scene, listed)
        if fresh:
            self.walked.discard(page)
            self.done = {done for done in self.done if done[0] != page}
        opener = road[-1]["label"] if road else ""
        # The pass at real use's bounds fills the picker instead (the sheet it leads to opens from
        # the channel too).
        if not self.bounds and COMPLETES.get(screen_key(scene)) == opener and (page, opener) not in self.completed:
            self.completed.add((page, opener))
            self.complete(road, listed)
            return
        if page in self.walked:
            if is_dialog(scene):
                self.another_road(page, road)
            return
        self.walked.add(page)
        self.shoot(scene, road, page)
        if is_dialog(scene) and self.bounds:
            # Filled, then left as its Cancel leaves it: the pass commits nothing.
            self.fill(road, page, signature(scene), listed)
            self.command("back")
            return
        if is_dialog(scene):
            self.dialog(scene, road, page, listed)
            return
        step = {"kind": "action", "label": BOUNDS_STEPS.get(screen_key(scene), ""), "nth": 0}
        if self.bounds and step["label"] and opener != step["label"]:
            index = find(listed, step)
            if index is not None and self.command("act %d" % index)[0] == "ok":
                self.walk(road + [step], depth + 1)
            return
        if self.bounds and self.fill(road, page, signature(scene), listed):
            # What it opens is walked from the screen as it was found.
            if not self.retake(signature(scene), road):
                return
            listed = first_of_kind(numbered(few_choices(self.controls())))
        # A crawl of one screen draws what it opens, and goes no further: the tabs' crawl walks those.
        if depth >= (1 if self.focused else MAX_DEPTH):
            return
        base = signature(scene)
        sheet = bool(scene.get("sheets"))
        # The view the page shows (its segments' choice): its rows are its own.
        view = tuple(c["label"] for c in listed if c["kind"] == "segment" and c.get("selected"))
        # What destroys or ends the view's things last, and another view (a segment) after all of it.
        # A list's rows beyond those listed ("N more rows below") last: a swipe moves what is listed.
        order = sorted(listed, key=lambda c: (c["kind"] == "more", c["kind"] == "segment",
                                              bool(CONSUMES.search(c["label"])), bool(DESTROYS.search(c["label"]))))
        for control in order:
            why = skip(control, sheet)
            if not why and self.focused and control["kind"] == "menu":
                why = "the application menu: a crawl of the tabs walks it"
            # A filled screen is walked as it was found (what commits there has nothing to commit),
            # and such words open the screens to fill (Invite to PAV, Start Chat, Create Channel).
            if not why and self.bounds and (control["kind"] in BOUNDS_SKIPS or DESTROYS.search(control["label"]) or
                                            CONSUMES.search(control["label"])):
                why = "the pass at real use's bounds fills screens, it changes nothing"
            # Of a list's rows beyond, one swipe each way: their count changes as it goes.
            label = re.sub(r"[0-9]+", "N", control["label"]) if control["kind"] == "more" else control["label"]
            done = (None if control["kind"] == "menu" else page, control["kind"], label,
                    control["nth"], view if control["kind"] in ("row", "context") else ())
            if why or done in self.done:
                if why and (page, step_text(control), why) not in self.skipped:
                    self.skipped.append((page, step_text(control), why))
                continue
            self.done.add(done)
            before = self.settled()
            if signature(before) != base and not self.back_to(base, road):
                self.notes.append("lost %s before %s" % (page, step_text(control)))
                return
            index = find(self.controls(), control)
            if index is None:
                self.notes.append("%s: %s no longer listed" % (page, step_text(control)))
                continue
            # A picker the control opens is answered as a user would: a picture, a place.
            self.command("pick file", path=self.picture)
            self.command("pick place", **PLACE)
            result, _ = self.command("act %d" % index)
            if self.verbose:
                print("crawl:   %s: %s %s" % (page, step_text(control), result), flush=True)
            if result != "ok" and result.endswith(" is not drawn") and find(self.controls(), control) is None:
                # What shows for a while (a picture's caption) went before the finger came.
                self.notes.append("%s: %s went from the screen before the tap" % (page, step_text(control)))
                continue
            if result != "ok":
                self.errors.append("%s: act %s: %s" % (page, step_text(control), result))
                continue
            after = self.settled()
            destroyed = destroyed_at_once(control, before, after)
            if self.toast_button(road + [control], page):
                after = self.settled()
            elif destroyed:
                # A toast's Undo took it back; one without a toast stays for the screens drawn after.
                self.changes.append({"after": len(self.screens), "change": page + ": " + step_text(control)})
            if signature(after) != base:
                self.walk(road + [control], depth + 1)
                if not self.back_to(base, road):
                    # The control ended what the screen was for (an invitation accepted), or the
                    # road to it changed (its tile counts one less): another road may walk the rest.
                    self.notes.append("%s closed after %s" % (page, step_text(control)))
                    self.walked.discard(page)
                    return
            elif control["kind"] == "picker" or \
                    (control["kind"] in ("segment", "choice", "toggle") and self.looks(after) != self.looks(before)):
                self.shoot(after, road + [control], "%s [%s]" % (page, control["label"]))
                if control["kind"] == "segment":
                    self.walked.discard(page)
                    self.walk(road + [control], depth)
            if control["kind"] in ("toggle", "picker") and signature(self.settled()) == base:
                # Back as it was found: the setting is the phone's; a picker opened is closed.
                self.flip_back(control)
            if control["kind"] == "choice":
                # The value the page was found with: a drop-down that filters a list shows all of it again.
                self.restore(listed, control)
        if self.bounds:
            return
        for field in (c for c in listed if c["kind"] == "field" and c.get("role") == "recipients"):
            self.recipients(road, page, base, field, depth)
        self.extra(scene, road, page, base)
        self.keyboard(road, page, base, listed)
        self.spread(scene, road, page, base)
        # The view it was found in, for the next road through this page.
        for control in listed:
            if control["kind"] == "segment" and control.get("selected"):
                index = find(self.controls(), control)
                if index is not None:
                    self.command("act %d" % index)

    def toast_button(self, road, page):
        """Presses the button of a toast the step showed (its Undo) while it shows: the toast and
        what its button did are drawn. Whether there was one."""
        result, scene = self.command("controls")
        listed = scene.get("controls", []) if result == "ok" else []
        index = next((i for i, c in enumerate(listed) if c.get("role") == "toast"), None)
        if index is None:
            return False
        button = listed[index]
        self.shoot(scene, road, "%s [toast %s]" % (page, button["label"]))
        result, _ = self.command("act %d" % index)
        if result != "ok":
            self.errors.append("%s: act %s: %s" % (page, step_text(button), result))
            return False
        self.shoot(self.settled(), road + [button], "%s [%s]" % (page, button["label"]))
        return True

    def flip_back(self, control):
        """Turns a toggle the crawl turned back to what it was. Where turning it back asks first (a
        setting that warns before it is turned on), the dialog is confirmed: the setting is the
        phone's, as it was found."""
        index = find(self.controls(), control)
        if index is None:
            return
        dialogs = len(self.dump().get("dialogs", []))
        self.command("act %d" % index)
        scene = self.settled()
        # Only a dialog the turn opened: the toggle may be on a dialog itself.
        if not is_dialog(scene) or len(scene.get("dialogs", [])) <= dialogs:
            return
        for number, confirm in enumerate(self.controls()):
            if confirm["kind"] in ("button", "action") and confirm.get("role") != "cancel" and \
                    DIALOG_WAY_OUT.match(confirm["label"]) is None:
                self.command("act %d" % number)
                self.settled()
                return

    def dialog(self, scene, road, page, listed):
        """A dialog: its toggles are turned and drawn (and turned back); its confirmations wait for the
        end of the crawl."""
        base = signature(scene)
        for control in listed:
            why = skip(control, False)
            if control.get("role") != "cancel" and DIALOG_WAY_OUT.match(control["label"]) is None and \
                    control["kind"] in ("button", "action") and why == "a way out":
                why = None
            if why:
                if (page, step_text(control), why) not in self.skipped:
                    self.skipped.append((page, step_text(control), why))
                continue
            if control["kind"] == "toggle":
                index = find(self.controls(), control)
                if index is None:
                    continue
                self.command("act %d" % index)
                after = self.settled()
                if signature(after) == base:
                    self.shoot(after, road + [control], "%s [%s]" % (page, control["label"]))
                    self.flip_back(control)
            elif control["kind"] in ("button", "action") and road and road[0].get("kind") == "tab":
                self.confirmations.append([[list(road)], control, page])

    def another_road(self, page, road):
        """Another road to a dialog walked before: its confirmations may take it when the first road
        is gone (a group's chat ended before the group is deleted)."""
        if not road or road[0].get("kind") != "tab":
            return
        for roads, _, dialog in self.confirmations:
            if dialog == page and road not in roads:
                roads.append(list(road))

    def confirm_all(self):
        """Presses each dialog's confirmations, taking its road again from its tab; draws what each
        opens while it shows (an activity's indicator) and what it leaves."""
        # What a contact's or a group's confirmation removes, the others may still need.
        order = {tab: i for i, tab in enumerate(CONFIRM_LAST)}
        for roads, control, _ in sorted(self.confirmations,
                                        key=lambda c: max(order.get(road[0]["label"], -1) for road in c[0])):
            index = None
            for road in roads:
                for tab in self.tabs:
                    self.to_tab(tab)
                self.to_tab(road[0]["label"])
                # Each step of a road opened what the next is on: none is left out.
                if all(self.take(step) for step in road[1:]):
                    index = find(self.controls(), control)
                if index is not None:
                    break
            if index is None:
                self.notes.append("no road any more to %s after %s" % (step_text(control), " or ".join(
                    " > ".join(step_text(step) for step in road) for road in roads)))
                continue
            before = signature(self.dump())
            result, _ = self.command("act %d" % index)
            if result != "ok":
                self.errors.append("confirm %s: %s" % (step_text(control), result))
                continue
            # What shows only while the confirmed work runs is drawn at once.
            deadline = time.monotonic() + SETTLE_S
            while time.monotonic() < deadline:
                scene = self.dump()
                if signature(scene) != before:
                    self.shoot(scene, road + [control], self.page_key(scene, self.controls()))
                    before = signature(scene)
                if not scene.get("dialogs") and not scene.get("sheets"):
                    break
                time.sleep(POLL_S / 2)
            after = self.settled()
            self.shoot(after, road + [control], self.page_key(after, self.controls()))

    def recipients(self, road, page, base, field, depth):
        """Types a name into a recipients field and picks each of the first completions it offers,
        typed again for each: what the field then shows is drawn, what a pick opens walked."""
        if (page, field["label"]) in self.extras or (signature(self.settled()) != base and
                                                     not self.back_to(base, road)):
            return
        self.extras.add((page, field["label"]))
        # What the page did before may have taken the field away (a sheet that shows another view
        # under the same title): the road is taken again.
        if find(self.controls(), field) is None and (not self.retake(base, road) or
                                                     find(self.controls(), field) is None):
            self.notes.append("%s: %s no longer listed" % (page, step_text(field)))
            return
        offered, typed = [], None
        for query in QUERIES:
            typed = dict(field, query=query)
            result, _ = self.command("type " + field["label"], text=query)
            if result != "ok":
                self.errors.append("%s: type %s into %s: %s" % (page, query, field["label"], result))
                return
            self.settled()
            offered = [c for c in numbered(self.controls()) if c["kind"] == "completion"]
            if offered:
                break
        if not offered:
            self.notes.append("%s: %s completes none of %s" % (page, field["label"], ", ".join(QUERIES)))
            return
        self.shoot(self.settled(), road + [typed], "%s [%s: %s]" % (page, field["label"], typed["query"]))
        for completion in offered[:MOST_COMPLETIONS]:
            if signature(self.settled()) != base and not self.back_to(base, road):
                return
            if not self.take(typed) or not self.take(completion):
                self.notes.append("%s: %s no longer offered" % (page, step_text(completion)))
                continue
            after = self.settled()
            steps = road + [typed, completion]
            if signature(after) != base:
                self.walk(steps, depth + 1)
                self.back_to(base, road)
            else:
                self.shoot(after, steps, "%s [%s]" % (page, completion["label"]))

    def fill(self, road, page, base, listed):
        """The pass at real use's bounds on the screen: each field filled to its bound, each
        recipients field given RECIPIENTS tokens, each drop-down opened at its last option, then
        the screen drawn; what the finger was refused on the way is a fault of that screen. Whether
        it filled it."""
        fields = [c for c in listed if c["kind"] == "field"]
        drops = {}
        for control in listed:
            if control["kind"] == "choice" and ": " in control["label"]:
                drops.setdefault(control["label"].split(": ", 1)[0], []).append(control)
        if page in self.filled or not (fields or drops):
            return False
        self.filled.add(page)
        started = time.monotonic()
        found, steps = [], []
        for field in fields:
            if field.get("role") == "recipients":
                added, why = self.tokens(field)
                steps.append({"kind": "field", "label": "%s (%d recipients)" % (field["label"], added)})
                if why:
                    found.append("at real use's bounds: %s took %d of %d recipients: %s" %
                                 (field["label"], added, RECIPIENTS, why))
                continue
            text = filler(BOUND)
            result, scene = self.command("type " + field["label"], text=text)
            steps.append({"kind": "field", "label": "%s (%d characters)" % (field["label"], BOUND)})
            if result != "ok":
                found.append("at real use's bounds: %s could not be typed into: %s" % (field["label"], result))
        for title, options in drops.items():
            last = options[-1]
            index = find(self.controls(), last)
            steps.append({"kind": "choice", "label": last["label"]})
            if index is None:
                found.append("at real use's bounds: the drop-down %s no longer reached: its last option %s" %
                             (title, last["label"]))
                continue
            result, _ = self.command("act %d" % index)
            if result != "ok":
                found.append("at real use's bounds: the drop-down %s's last of %d options: %s" %
                             (title, len(options), result))
        # What a field says at its bound ("This field is full") shows for a few seconds over what is
        # under it: the screen is drawn as the user sees it once that went.
        self.toasts_out()
        scene = self.settled()
        self.shoot(scene, road + steps, "%s [at its bounds]" % page, found)
        if self.verbose:
            print("crawl:   %s filled in %.1f s" % (page, time.monotonic() - started), flush=True)
        return True

    def tokens(self, field):
        """Gives the recipients field RECIPIENTS tokens: the store's contacts by name, each typed and
        its first completion picked, else addresses typed and confirmed. How many it took, and why
        it took no more ("" when it took them all)."""
        if self.names is None:
            self.names = sorted(set((stored_names(self.store) or {}).values())) if self.store else []
        names = self.names
        added = 0
        by_name = bool(names)
        for number in range(RECIPIENTS * 2):
            if added == RECIPIENTS:
                return added, ""
            if by_name and number < len(names):
                name = names[number]
                result, _ = self.command("type " + field["label"], text=name)
                if result != "ok":
                    return added, "type %s: %s" % (name, result)
                # Its completion of that title, tapped as a finger does; else the first one offered.
                result, _ = self.command("tap " + name)
                if result != "ok":
                    completion = self.completion()
                    if completion is None:
                        by_name = by_name and added > 0
                        continue
                    result, _ = self.command("act %d" % completion)
                if result != "ok":
                    return added, "its completion of %s: %s" % (name, result)
                added += 1
                if self.verbose and added % 10 == 0:
                    print("crawl:   %s: %d recipients" % (field["label"], added), flush=True)
                continue
            address = "crawl%03d@example.com" % number
            result, _ = self.command("type " + field["label"], text=address)
            if result == "ok":
                result, _ = self.command("submit " + field["label"])
            if result != "ok":
                return added, "%s: %s" % (address, result)
            added += 1
        return added, "no more to add"

    def completion(self):
        """The index among the controls of the first completion offered, once one is; None when none
        comes."""
        deadline = time.monotonic() + 3.0
        while True:
            result, scene = self.command("controls")
            listed = scene.get("controls", []) if result == "ok" else []
            index = next((i for i, c in enumerate(listed) if c["kind"] == "completion"), None)
            if index is not None or time.monotonic() > deadline:
                return index
            time.sleep(POLL_S)

    def take(self, step):
        """Takes a step of a road again: types its query into its field, gives its driver's command,
        else acts on the control of its place; whether it could."""
        if step.get("kind") == "command":
            result, _ = self.command(step["label"])
            self.settled()
            return result == "ok"
        if "query" in step:
            result, _ = self.command("type " + step["label"], text=step["query"])
            self.settled()
            return result == "ok"
        index = find_again(self.controls(), step)
        if index is None:
            return False
        self.command("act %d" % index)
        self.settled()
        return True

    def extra(self, scene, road, page, base):
        """Takes the screen's extra row (EXTRAS) with its file, and draws what that opens."""
        extra = EXTRAS.get(screen_key(scene))
        if not extra or page in self.extras or (signature(self.settled()) != base and not self.back_to(base, road)):
            return
        self.extras.add(page)
        label, file = extra
        self.command("pick file", path=getattr(self, file))
        result, _ = self.command("tap " + label)
        after = self.settled()
        if result != "ok":
            self.errors.append("%s: tap %s: %s" % (page, label, result))
        elif signature(after) != base:
            self.shoot(after, road + [{"kind": "row", "label": "%s (%s file)" % (label, file)}],
                       self.page_key(after, self.controls()))
        self.back_to(base, road)

    def keyboard(self, road, page, base, listed):
        """Taps the screen's field a user starts to write in (KEYBOARD_FIELDS), typing nothing: the
        screen is drawn with the keyboard up."""
        field = next((c for c in listed if c["kind"] == "field" and c["label"] in KEYBOARD_FIELDS), None)
        if not field or (page, "keyboard") in self.extras or (signature(self.settled()) != base and
                                                             not self.back_to(base, road)):
            return
        self.extras.add((page, "keyboard"))
        # What the page's controls did before may have put the field away under the same signature
        # (the voice-note recorder in the composer's place): the road is taken again to a page that
        # shows it. A field listed and then refused is the fault.
        if find(self.controls(), field) is None and (not self.retake(base, road) or
                                                     find(self.controls(), field) is None):
            self.notes.append("%s: %s no longer listed" % (page, step_text(field)))
            return
        typed = dict(field, query="")
        result, _ = self.command("type " + field["label"], text="")
        if result != "ok":
            self.errors.append("%s: tap %s: %s" % (page, field["label"], result))
            return
        self.shoot(self.settled(), road + [typed], "%s [keyboard]" % page)

    def spread(self, scene, road, page, base):
        """Of the screen's rows of a kind (SPREAD), the first, the middle one and the last, each
        tapped as a user swipes the list to it and drawn with what it opens (the first is also
        walked as every first)."""
        kind = SPREAD.get(screen_key(scene))
        if not kind or page in self.spread_done or (signature(self.settled()) != base and
                                                    not self.back_to(base, road)):
            return
        self.spread_done.add(page)
        self.command("scroll end")
        numbers = [int(m.group(1)) for c in self.rows_of(kind) for m in [PICTURE_ROW.match(c["label"])] if m]
        if not numbers:
            self.errors.append("%s: no row of %s at the list's end" % (page, kind))
            return
        # One picture is the first, which the walk opened.
        if max(numbers) == 1:
            return
        for number in sorted({1, (max(numbers) + 1) // 2, max(numbers)}):
            label = "Picture %d" % number
            index = self.reach_row(kind, label)
            if index is None:
                self.errors.append("%s: no row %s" % (page, label))
                continue
            row = {"kind": "row", "label": label, "nth": 0}
            result, _ = self.command("act %d" % index)
            after = self.settled()
            if result != "ok" or signature(after) == base:
                self.errors.append("%s: %s opens nothing: %s" % (page, label, result))
                continue
            self.shoot(after, road + [row], "%s [%s]" % (self.page_key(after, self.controls()), label))
            self.back_to(base, road)

    def rows_of(self, kind):
        return [c for c in self.controls() if c["kind"] == "row" and kind in c.get("rowKind", "")]

    def reach_row(self, kind, label):
        """The index of the row of that label among the controls, the front's list swiped down from
        its beginning until it lists it; None when its end lists none."""
        self.command("scroll top")
        for _ in range(60):
            listed = self.controls()
            index = next((i for i, c in enumerate(listed) if c["kind"] == "row" and c["label"] == label and
                          kind in c.get("rowKind", "")), None)
            if index is not None:
                return index
            if self.command("scroll down")[0] != "ok":
                return None
        return None

    def complete(self, road, listed):
        """Chooses the picker's first row and presses Done: what that opens is drawn."""
        row = next((c for c in listed if c["kind"] == "row"), None)
        if row is None:
            self.notes.append("nothing to choose in %s" % screen_key(self.dump()))
            return
        steps = [row, {"kind": "action", "label": "Done", "nth": 0}]
        for step in steps:
            index = find(self.controls(), step)
            if index is None:
                self.notes.append("no %s to complete %s" % (step_text(step), screen_key(self.dump())))
                return
            self.command("act %d" % index)
            self.settled()
        scene = self.settled()
        self.shoot(scene, road + steps, self.page_key(scene, self.controls()))

    def restore(self, listed, changed):
        """Selects again the value its drop-down had when the page was listed."""
        title = changed["label"].split(": ", 1)[0] + ": " if ": " in changed["label"] else None
        for control in listed:
            if control["kind"] == "choice" and control.get("selected") and title and control["label"].startswith(title):
                index = find(self.controls(), control)
                if index is not None:
                    self.command("act %d" % index)
                    self.settled()
                return

    def back_to(self, base, road):
        """Backs out until the screen with the signature is in front again; else takes the road to it
        once more from its tab."""
        for _ in range(8):
            scene = self.settled()
            if signature(scene) == base:
                return True
            result, _ = self.command("back")
            if result != "ok":
                break
        return self.retake(base, road)

    def retake(self, base, road):
        if not road or road[0].get("kind") != "tab":
            return False
        # A road may have pushed pages onto another tab's pane (a group opened from a chat's row).
        for tab in self.tabs:
            self.to_tab(tab)
        self.to_tab(road[0]["label"])
        for step in road[1:]:
            if step["kind"] in ("segment", "choice"):
                continue
            if not self.take(step):
                return False
        return signature(self.settled()) == base

    def to_tab(self, tab):
        for _ in range(10):
            scene = self.settled()
            if not scene.get("sheets") and not scene.get("dialogs"):
                break
            self.command("back")
        self.command("tab " + tab)
        for _ in range(10):
            scene = self.settled()
            pane = active_pane(scene)
            # A list left choosing rows chooses no more.
            if len(pane.get("pages", [])) <= 1 and not scene.get("choosing"):
                break
            self.command("back")

    def set_up_walk(self):
        """The set-up dialog of a phone not set up yet: what its restore options open, and the card an
        invocation shows meanwhile."""
        road = [{"kind": "set-up", "label": "dialog"}]
        scene = self.settled()
        listed = self.controls()
        self.shoot(scene, road, self.page_key(scene, listed))
        base = signature(scene)
        for label in SET_UP_PRESSES:
            listed = self.controls()
            index = next((i for i, c in enumerate(listed) if c["label"] == label), None)
            control = listed[index] if index is not None else None
            if index is None:
                self.notes.append("the set-up dialog offers no %s" % label)
                continue
            self.command("act %d" % index)
            after = self.settled()
            if signature(after) != base:
                self.shoot(after, road + [control], self.page_key(after, self.controls()))
            for _ in range(4):
                if signature(self.settled()) == base:
                    break
                self.command("back")

    def invoke(self, invocation, road):
        source = invocation.get("source")
        if source and source not in self.applications:
            self.notes.append("no application to %s" % invocation["label"])
            return
        values = dict(self.applications)
        values.update({"{picture}": self.picture, "{gif}": self.gif})
        attributes = {}
        for name in ("action", "mime", "uri", "data", "source"):
            if name in invocation:
                attributes[name] = invocation[name]
                for placeholder, value in values.items():
                    attributes[name] = attributes[name].replace(placeholder, value)
        result, _ = self.command("invoke " + invocation["target"], **attributes)
        if result != "ok":
            self.errors.append("invoke %s: %s" % (invocation["label"], result))
            return
        # The card takes the scene on a later turn.
        deadline = time.monotonic() + SETTLE_S
        while self.dump().get("tabs") and time.monotonic() < deadline:
            time.sleep(POLL_S)
        self.walk(road + [{"kind": "invoke", "label": invocation["label"]}], MAX_DEPTH - 2, fresh=True)
        self.command("pool")
        self.settled()

    def run(self, only, road=None):
        scene = self.settled()
        tabs = self.tabs = [t.get("objectName") or t.get("title") for t in scene.get("tabs", [])]
        if road:
            # One screen's crawl: the road's driver commands from its tab reach it.
            self.focused = True
            self.to_tab(road[0]["label"])
            if all(self.take(step) for step in road[1:]):
                self.walk(road, 0)
            else:
                self.errors.append("the road %s reaches no screen" % " > ".join(step_text(s) for s in road))
            self.confirm_all()
            return
        for tab in tabs:
            if only and tab not in only:
                continue
            self.to_tab(tab)
            self.walk([{"kind": "tab", "label": tab}], 0)
        if self.bounds:
            self.to_tab(tabs[0] if tabs else "")
            return
        if not only:
            for invocation in INVOCATIONS:
                self.to_tab(tabs[0] if tabs else "")
                self.invoke(invocation, [])
        # What the confirmations remove, nothing after them needs.
        self.confirm_all()
        self.to_tab(tabs[0] if tabs else "")

    # ---- the report

    def report(self, tour=None):
        pages = page_documents(self.assets)
        drawn = {}
        for screen in self.screens:
            for document in screen["documents"]:
                drawn.setdefault(document, screen["file"])
        # What the tour drew counts too (its layout check is scripts/check-screens').
        for scene_file in sorted(os.listdir(tour)) if tour and os.path.isdir(tour) else []:
            if scene_file.endswith(".json") and not scene_file.endswith(".layout.json"):
                with open(os.path.join(tour, scene_file), encoding="utf-8") as scene:
                    for document in json.load(scene).get("documents", []):
                        drawn.setdefault(document, os.path.join(os.path.basename(tour),
                                                                scene_file[:-len(".json")] + ".png"))
        reached = sorted(d for d in drawn if d in pages)
        unreached = [{"document": d, "why": NOT_REACHED.get(d, "")} for d in sorted(pages) if d not in reached]
        with open(os.path.join(self.out, "crawl.json"), "w", encoding="utf-8") as out:
            json.dump({"screens": self.screens, "pages": sorted(pages), "reached": reached, "unreached": unreached,
                       "skipped": [{"screen": p, "control": c, "why": w} for p, c, w in self.skipped],
                       "notes": self.notes, "errors": self.errors,
                       "changes": [{"before": self.screens[c["after"]]["file"] if c["after"] < len(self.screens)
                                    else None, "change": c["change"]} for c in self.changes]},
                      out, indent=1, ensure_ascii=False)
        with open(os.path.join(self.out, "documents.txt"), "w", encoding="utf-8") as out:
            out.write("reached %d of %d page, sheet and dialog documents\n" % (len(reached), len(pages)))
            for document in reached:
                out.write("reached %s: %s\n" % (document, drawn[document]))
            for entry in unreached:
                out.write("not reached %s: %s\n" % (entry["document"], entry["why"] or "no road found"))
        with open(os.path.join(self.out, "index.html"), "w", encoding="utf-8") as out:
            out.write('<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>pav: a crawl of phone a</title>'
                      "<style>body{font-family:sans-serif;background:#eee}figure{display:inline-block;margin:12px;"
                      "vertical-align:top}img{width:240px;border:1px solid #888;background:#fff}figcaption"
                      "{max-width:240px;font-size:12px}.fault{color:#b00}.change{font-weight:bold;color:#a50}"
                      "</style></head><body>\n")
            out.write("<h1>pav: %d screens, %d of %d documents</h1>\n" % (len(self.screens), len(reached),
                                                                        len(pages)))
            for number, screen in enumerate(self.screens):
                for change in (c for c in self.changes if c["after"] == number):
                    out.write('<p class="change">From here on, done without asking: %s</p>\n' %
                              html.escape(change["change"]))
                caption = html.escape(" > ".join(screen["road"]) or screen["key"])
                faults = "".join('<br><span class="fault">%s</span>' % html.escape(f) for f in screen["faults"])
                out.write('<figure><a href="%s"><img src="%s" alt="%s"></a><figcaption>%s<br>%s%s</figcaption>'
                          "</figure>\n" % (screen["file"], screen["file"], caption, html.escape(screen["key"]),
                                           caption, faults))
            out.write("</body></html>\n")
        return reached, unreached


def signature(scene):
    top = front(scene)
    pane = active_pane(scene)
    return (len(scene.get("sheets", [])), len(scene.get("dialogs", [])), len(pane.get("pages", [])),
            top.get("class", ""), top.get("objectName", ""), scene.get("document", ""),
            next((t.get("objectName") for t in scene.get("tabs", []) if t.get("active")), ""),
            bool(scene.get("choosing")))


def screen_key(scene):
    """A distinct screen: the document its front was made from, else its class and object name."""
    top = front(scene)
    document = scene.get("document") or ""
    if document:
        return document[:-len(".qml")] if document.endswith(".qml") else document
    name = re.sub(r"_QMLTYPE_[0-9]+$", "", top.get("class", "").split("::")[-1])
    return name + (" " + top["objectName"] if top.get("objectName") else "")


def active_pane(scene):
    active = next((t.get("title") for t in scene.get("tabs", []) if t.get("active")), None)
    for pane in scene.get("panes", []):
        if active is None or pane.get("tab") == active:
            return pane
    return {}


def is_dialog(scene):
    dialogs = scene.get("dialogs", [])
    if not dialogs:
        return False
    # The newest overlay is a dialog when no sheet was opened over it.
    return front(scene) is dialogs[-1]


def skip(control, sheet):
    label = control["label"]
    if control.get("role") in ("dismiss", "cancel") or WAY_OUT.match(label):
        return "a way out"
    if control["kind"] == "field":
        return "a text field: typing opens nothing"
    if control["kind"] == "wheel":
        return "a picker's wheel turns its value: the picker is drawn open"
    # Its sidebar lies over the page and changes no screen's signature: left open, it would hide the
    # page's controls from every road after it.
    if control["kind"] == "tabs":
        return "the tab menu: a crawl of the tabs walks each tab"
    if control.get("role") == "accept":
        return "commits the form"
    if sheet and (COMMITS.match(label) or DESTROYS.search(label)):
        return "commits or destroys in a sheet"
    return None


def destroyed_at_once(control, before, after):
    """Whether the control pressed between the scenes destroys and did so without asking: it opened
    no dialog, sheet or page of its own."""
    if control["kind"] not in ("action", "button", "context", "menu") or not DESTROYS.search(control["label"]):
        return False
    return all(later <= earlier for earlier, later in zip(layers(before), layers(after)))


def layers(scene):
    """How many dialogs, sheets and pages of the tab in front the scene shows."""
    return (len(scene.get("dialogs", [])), len(scene.get("sheets", [])), len(active_pane(scene).get("pages", [])))


def few_choices(listed):
    """The list without the middle of a long drop-down's values."""
    by_title = {}
    for control in listed:
        if control["kind"] == "choice" and ": " in control["label"]:
            by_title.setdefault(control["label"].split(": ", 1)[0], []).append(control)
    dropped = set()
    for values in by_title.values():
        if len(values) > MOST_CHOICES:
            dropped.update(id(c) for c in values[2:-1])
    return [c for c in listed if id(c) not in dropped]


def filler(length):
    """A text of that many characters, words and lines as a long message has."""
    words = "We meet at the lake at noon, bring the boat and something warm to drink. "
    text = ""
    while len(text) < length:
        text += words + ("\n" if len(text) % 500 > 420 else "")
    return text[:length]


def write_gif(path, width, height):
    """A two-colour GIF (a light square on a blue one), each pixel a code of its own: a clear code
    before the code table grows past three bits, so that nothing needs compressing."""
    codes = []
    for y in range(height):
        for x in range(width):
            if len(codes) % 3 == 0:
                codes.append(4)
            inside = width // 4 <= x < 3 * width // 4 and height // 4 <= y < 3 * height // 4
            codes.append(1 if inside else 0)
    codes.append(5)
    bits, count, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += 3
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255))
    palette = bytes([40, 90, 160, 230, 230, 230, 0, 0, 0, 0, 0, 0])
    with open(path, "wb") as out:
        out.write(b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0) + palette)
        out.write(b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([2]) + blocks + b"\0;")


def first_of_kind(listed):
    """The list with only the first row of each kind of each list and, of what rows of a kind hold,
    the first of each part (a file bubble's Save, another's Open): the others are alike."""
    kinds = set()
    kept = []
    for control in listed:
        if control.get("rowKind"):
            kind = (control["rowKind"], control["kind"], control.get("part", ""))
            if kind in kinds:
                continue
            kinds.add(kind)
        kept.append(control)
    return kept


def find(listed, control):
    """The index of the control in the list: of the same kind and label, the same one in order (three
    bubbles of one sender are three rows "Bea")."""
    seen = 0
    for index, candidate in enumerate(listed):
        if candidate["kind"] == control["kind"] and candidate["label"] == control["label"]:
            if seen == control.get("nth", 0):
                return index
            seen += 1
    return None


def find_again(listed, step):
    """find(), else, on a road taken again after other steps changed what it shows (a count in a
    segment's label, a chat's last text in its row), the control of the same place: the nth row
    of its kind, the nth context action of its title, the nth segment or choice of its label
    without numbers."""
    index = find(listed, step)
    if index is not None:
        return index

    def place(control):
        if control["kind"] == "row":
            return ("row", control.get("rowKind"))
        if control["kind"] == "context":
            return ("context", control["label"].rsplit(": ", 1)[-1])
        if control["kind"] in ("segment", "choice"):
            return (control["kind"], re.sub(r"[0-9]+", "", control["label"]))
        return None

    wanted = place(step)
    if wanted is None:
        return None
    same = [i for i, control in enumerate(listed) if place(control) == wanted]
    nth = step.get("nth", 0)
    return same[nth] if nth < len(same) else (same[0] if same else None)


def numbered(listed):
    """The list, each control with its place among those of its kind and label ("nth")."""
    counts = {}
    for control in listed:
        key = (control["kind"], control["label"])
        control["nth"] = counts.get(key, 0)
        counts[key] = control["nth"] + 1
    return listed


def road_of(text):
    """PAV_CRAWL_ROAD ("TAB|COMMAND|COMMAND...": a tab, then the driver's commands that take the
    user from it to a screen) as a road; empty without one."""
    parts = [part.strip() for part in text.split("|") if part.strip()]
    if not parts:
        return []
    return [{"kind": "tab", "label": parts[0]}] + [{"kind": "command", "label": part} for part in parts[1:]]


def step_text(step):
    if step.get("query") == "":
        return "tap %s" % step.get("label", "")
    if "query" in step:
        return "type %s into %s" % (step["query"], step.get("label", ""))
    return "%s %s" % (step.get("kind", "?"), step.get("label", ""))


def page_documents(assets):
    """The documents whose root is a page, a sheet or a dialog."""
    found = set()
    for name in os.listdir(assets):
        if not name.endswith(".qml"):
            continue
        with open(os.path.join(assets, name), encoding="utf-8") as document:
            for line in document:
                match = re.match(r"^([A-Z][A-Za-z]*)\s*\{", line)
                if match:
                    if match.group(1) in ("Page", "Sheet", "Dialog"):
                        found.add(name)
                    break
    return found


def main(argv):
    set_up = bool(argv) and argv[0] == "--set-up"
    if set_up:
        argv = argv[1:]
    if len(argv) not in (2, 3):
        print("usage: uicrawl.py [--set-up] OUTDIR ASSETDIR [TOURDIR]", file=sys.stderr)
        return 2
    out, assets = argv[0], argv[1]
    tour = argv[2] if len(argv) == 3 else None
    os.makedirs(out, exist_ok=True)
    crawl = Crawl(out, assets, float(os.environ.get("PAV_SCREENS_TIMEOUT", "180")),
                  os.environ.get("PAV_CRAWL_PICTURES"),
                  {"{application}": os.environ.get("PAV_CRAWL_APPLICATION"),
                   "{platformApplication}": os.environ.get("PAV_CRAWL_PLATFORM_APPLICATION")})
    # What the set-up dialog's walk drew, before the phone was set up.
    kept = os.path.join(out, "set-up.json")
    if not set_up and os.path.exists(kept):
        with open(kept, encoding="utf-8") as before:
            earlier = json.load(before)
        crawl.screens = earlier["screens"]
        crawl.seen = {s["key"] for s in crawl.screens}
        crawl.notes, crawl.errors = earlier["notes"], earlier["errors"]
    started = time.monotonic()
    try:
        if set_up:
            crawl.set_up_walk()
        else:
            crawl.run(os.environ.get("PAV_CRAWL_TABS", "").split(), road_of(os.environ.get("PAV_CRAWL_ROAD", "")))
    except Failure as failure:
        crawl.errors.append("the driver: %s" % failure)
    if set_up:
        with open(kept, "w", encoding="utf-8") as after:
            json.dump({"screens": crawl.screens, "notes": crawl.notes, "errors": crawl.errors}, after, indent=1,
                      ensure_ascii=False)
        print("crawl: the set-up dialog: %d screens" % len(crawl.screens))
        return 0
    reached, unreached = crawl.report(tour)
    faults = sum(len(s["faults"]) for s in crawl.screens)
    print("crawl: %d screens, %d faults, %d of %d documents reached, in %d s; %s" % (
        len(crawl.screens), faults, len(reached), len(reached) + len(unreached), time.monotonic() - started,
        os.path.join(out, "index.html")))
    for error in crawl.errors:
        print("crawl: %s" % error, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
