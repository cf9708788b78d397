"""A walk through a set-up phone's pav by its driver's finger (uidriver.py), step after step, the
screen checked after each.

From each tab in turn it takes its share of STEPS steps of what the driver's "controls" offers
there, each picked by a generator seeded with SEED (so that the same seed on phones made alike takes
the same road): taps on actions, buttons (the chat's emoticon pad and Attach among them), tiles,
rows, options and pickers, long presses (a row's or a token's context actions), typing into a field
(a few words, a line with emoji, a paragraph or a text of thousands of characters; a first letter
into a recipients field, whose completions come next), back, and a change of tab. Each kind of
control weighs the same however many the screen shows; what it has not done yet in the state it
finds (the screen, the keyboard and the field holding the focus) weighs more, and what the last
step brought to the same screen and the field holding the focus more again. It presses nothing
that destroys or consumes what the phone holds, nor turns a setting: no Delete, Remove, Block,
Leave, Clear, End Chat, Accept, Join, Ignore, Decline, Report or Exit, no toggle, no option of a
settings page, no title bar's accept, no commit of a sheet, no Save, Post or Set As of a page (a
chat's Send it presses); of a dialog only its way out.

After each step the driver's "state" (platform/rillwork/driver/ScreenState.h) is checked:
- the keyboard is up exactly while a shown field in front holds the focus (it may stay down where
  the application sent it down, as a chat's emoticon pad does); a field hidden or under a sheet, a
  dialog or another page holds no focus;
- the field typed shows its cursor, in sight above the keyboard;
- every shown and enabled action of the front is drawn where a finger reaches it;
- a control "controls" listed is not refused by the driver;
- nothing typed is lost when its screen is left and comes back (back from what was opened over it,
  another tab and back), nor a chat's draft when the chat is opened again;
- the layout check finds no fault on the screen.

Each fault is reported once, at the step that first showed it, with the seed, the road (every step
from the start) and the picture of the screen as the walk found it (NNN-fault-K.png, with its
layout.json). What it writes, in OUTDIR: walk.json (the road, the faults, the errors), index.html
and the pictures. PAV_WALK_PICTURES names the folder (one the phone's services send from) where the
picture the pickers answer with is put; else OUTDIR.

usage: uiwalk.py [--seed N] [--steps N] [--stop N] [--name NAME] OUTDIR ASSETDIR
       uiwalk.py --check OUTDIR PHONE...   (what the walks in OUTDIR/PHONE found; 1 when anything)
"""
import collections
import html
import itertools
import json
import os
import random
import re
import shutil
import sys
import time

sys.dont_write_bytecode = True
from uicrawl import COMMITS, CONSUMES, DESTROYS, PLACE, WAY_OUT, active_pane, filler, is_dialog, screen_key  # noqa: E402
from uidriver import Failure, press  # noqa: E402

# What a dialog may be left by: the walk confirms nothing.
DIALOG_OUT = re.compile(r"^(cancel|close|back|no|not now|dismiss|ok|done)$", re.I)
# What a page commits with that changes what the phone holds, which the walk leaves alone; a chat's
# Send is the road a user takes.
PAGE_COMMITS = re.compile(r"^(save|post|update|submit|apply|confirm|publish|restore|set)\b", re.I)
LEAVES = re.compile(r"(exit|sign out|log out|switch device|end discussion)", re.I)
# How much each kind of control weighs in the pick, shared by those of the kind on the screen, so
# that many (a list's rows, an emoticon pad's faces) do not drown the few.
WEIGHTS = {"action": 6.0, "menu": 1.0, "button": 6.0, "field": 8.0, "completion": 4.0, "segment": 2.0,
           "choice": 2.0, "picker": 1.0, "wheel": 0.5, "tile": 3.0, "row": 4.0, "context": 3.0, "more": 0.5}
# A control not yet pressed in the state found counts this much more (ELSEWHERE where it was only
# pressed in another); one the last step brought to the screen in front (an emoticon pad's faces)
# and the field holding the focus SHOWN times more again.
NEW = 6.0
ELSEWHERE = 2.0
SHOWN = 4.0
BACK_WEIGHT = 2.0
TAB_WEIGHT = 1.0
# What is typed into a text field: a few words, a line with emoji, a paragraph, a text longer than
# any screen.
TEXTS = [("Hi", 4), ("See you at the lake 🏞️ at noon", 3), (filler(400), 2), (filler(2700), 2)]
# Into a recipients field: the first letter of a name.
QUERIES = "abcdehjms"
# A toast by which a page refuses what was typed ("Colon or comma is not allowed in display name"):
# it puts back what it holds.
REFUSES = re.compile(r"not allowed|cannot|can't|invalid|is full|too long", re.I)
# The fields a page keeps what was typed into as a draft when it goes: a chat's composer.
DRAFTS = ("Write a message",)
SETTLE_S = 6.0
POLL_S = 0.12
# A toast's longest time on the screen.
TOAST_S = 6.5
# A fault is confirmed by a second look this much later: what shows only while the screen moves is
# none.
CONFIRM_S = 0.6


def subsequence(old, new):
    """Whether every character of old is still in new, in order (an emoticon put in where the
    cursor stands keeps the rest)."""
    it = iter(new)
    return all(c in it for c in old)


def short(text, most=40):
    text = text.replace("\n", " ")
    return text if len(text) <= most else text[:most - 1] + "…"


class Walk:
    def __init__(self, out, assets, seed, steps, name, timeout, pictures=None, stop=None):
        self.out = out
        self.seed = seed
        self.steps = steps
        # The step the walk stops at, on the road of its steps (to take a fault's road again).
        self.stop = steps if stop is None else stop
        self.name = name
        self.timeout = timeout
        self.rng = random.Random(seed)
        self.ids = ("walk.%d.%d" % (os.getpid(), n) for n in itertools.count())
        pictures = pictures or out
        os.makedirs(pictures, exist_ok=True)
        self.picture = os.path.join(pictures, "walked.png")
        shutil.copyfile(os.path.join(assets, "images", "GroupsIcons", "11.png"), self.picture)
        self.road = []
        self.faults = []
        self.seen_faults = set()
        self.errors = []
        self.done = collections.Counter()
        # What each screen's fields held when it was last in front, by its number.
        self.typed = {}
        # The drafts of chats that went, by their document and title.
        self.drafts = {}
        # Where the walk last typed into a field of a page's document (by the document and the
        # field's label): the step and the screen; and the step each screen last went out of front.
        self.typed_on = {}
        self.left = {}
        # The steps after which a page refused what was typed, saying why in a toast.
        self.refusals = set()
        self.screens = {}
        # The application's requests to lower the keyboard when the focus last went to a field.
        self.focus = None
        self.hides = 0
        self.state = {}
        self.scene = {}
        self.tabs = []
        # The screen in front and what it listed before the last step.
        self.listed = None

    # ---- the driver

    def command(self, command, **attributes):
        return press(command, list(attributes.items()), self.ids, self.timeout)

    def look(self):
        """The state as it stands once the screen stopped changing (SETTLE_S at most) and the toasts
        a step showed went (TOAST_S at most), as a person waits for them."""
        deadline = time.monotonic() + TOAST_S
        shown = self.command("dump")[1].get("toastsShown", [])
        # A field's text the page refused, with its reason, is the page's to put back.
        if any(REFUSES.search(toast) for toast in shown):
            self.refusals.add(len(self.road))
        while shown and time.monotonic() < deadline:
            time.sleep(POLL_S)
            shown = self.command("dump")[1].get("toastsShown", [])
        deadline = time.monotonic() + SETTLE_S
        result, scene = self.command("state")
        while True:
            time.sleep(POLL_S)
            again_result, again = self.command("state")
            if again_result == result and looks(again) == looks(scene) or time.monotonic() > deadline:
                scene = again
                break
            scene = again
        if result != "ok":
            raise Failure("the driver's state: %s" % result, scene)
        self.scene = scene
        self.state = scene.get("state", {})
        return scene

    # ---- the steps

    def candidates(self):
        """What may be done next, each (weight, step). Each kind of control weighs the same however
        many the screen shows (rows of one kind, and what they hold, count once among their kind);
        what was not done yet in this state weighs more, and what the last step showed on the same
        screen and the field that holds the focus more again, as a person goes on where she was."""
        controls = self.scene.get("controls", [])
        sheet = bool(self.scene.get("sheets"))
        dialogs = self.scene.get("dialogs", [])
        dialog = is_dialog(self.scene)
        system = bool(dialogs) and dialogs[-1].get("class") == "wm::system::SystemDialog"
        where = self.where()
        shown = set()
        if self.listed is not None and self.state.get("front") == self.listed[0]:
            shown = {(c["kind"], c["label"]) for c in controls} - self.listed[1]
        focused = (self.state.get("focused") or {}).get("label")
        kinds = {}
        for index, control in enumerate(controls):
            if not self.refused(control, sheet, dialog, system):
                kinds.setdefault(control["kind"], []).append((index, control))
        picks = []
        for kind, members in kinds.items():
            # A way out (Cancel, Close, a title bar's dismiss) weighs as back does, apart from its kind.
            outs = [(i, c) for i, c in members if c.get("role") in ("back", "dismiss", "cancel") or
                    WAY_OUT.match(c["label"])]
            members = [(i, c) for i, c in members if (i, c) not in outs]
            for index, control in outs:
                step = {"way": "act", "index": index, "kind": kind, "label": control["label"],
                        "role": control.get("role", ""), "rowKind": "", "part": ""}
                picks.append((BACK_WEIGHT * self.freshness(where, step), step))
            alike = collections.Counter(alike_key(control) for _, control in members)
            for index, control in members:
                share = WEIGHTS.get(kind, 1.0) / len(alike) / alike[alike_key(control)]
                if (kind, control["label"]) in shown or kind == "field" and control["label"] == focused:
                    share *= SHOWN
                for way, part in (("type", 1.0), ("tap", 0.5)) if kind == "field" else (("act", 1.0),):
                    step = {"way": way, "index": index, "kind": kind, "label": control["label"],
                            "role": control.get("role", ""), "rowKind": control.get("rowKind", ""),
                            "part": control.get("part", "")}
                    picks.append((share * part * self.freshness(where, step), step))
        if not system:
            step = {"way": "back", "label": "back"}
            picks.append((BACK_WEIGHT * self.freshness(where, step), step))
        # The tabs' sidebar, open, covers the tab bar: its own tabs are among the controls.
        others = [tab for tab in self.tabs if tab != self.active_tab() and not self.state.get("sidebar")]
        for tab in others:
            picks.append((TAB_WEIGHT / len(others), {"way": "tab", "label": tab}))
        return picks

    def freshness(self, where, step):
        """NEW for a step not taken yet in this state nor anywhere (an action every tab's page
        offers, taken on one, is less new on the next), less each time it was."""
        done = self.done[self.novelty(where, step)]
        if done:
            return 1.0 / done
        return NEW if self.done[self.novelty(None, step)] == 0 else ELSEWHERE

    def refused(self, control, sheet, dialog, system):
        """Why the walk leaves the control alone (None when it may press it)."""
        label, kind, role = control["label"], control["kind"], control.get("role", "")
        if system:
            return None if role == "cancel" else "confirms a system dialog"
        if dialog and kind in ("button", "action"):
            return None if DIALOG_OUT.match(label) or role in ("cancel", "dismiss", "back") else "confirms a dialog"
        if kind in ("toggle",):
            return "turns a setting"
        if kind == "choice" and "Settings" in screen_key(self.scene):
            return "chooses a setting"
        if DESTROYS.search(label) or CONSUMES.search(label) or LEAVES.search(label):
            return "destroys, consumes or leaves"
        if role == "accept":
            return "commits the form"
        if sheet and (COMMITS.match(label.rsplit(": ", 1)[-1]) or label.lower() == "done"):
            return "commits a sheet"
        if PAGE_COMMITS.search(label.rsplit(": ", 1)[-1] if kind == "context" else label):
            return "changes what the phone holds"
        return None

    def where(self):
        """The state a control is pressed in: the screen, the keyboard and the field holding the focus."""
        focused = self.state.get("focused") or {}
        return (screen_key(self.scene), self.state.get("keyboard", 0) > 0, focused.get("label"))

    @staticmethod
    def novelty(where, step):
        what = (step.get("way"), step.get("kind"), step.get("rowKind") or step.get("label"), step.get("part"))
        return (where, what)

    def here(self):
        """The screen in front as the faults name it: its document (else its class and object name)
        and its title."""
        key = screen_key(self.scene)
        screen = next((s for s in self.state.get("screens", []) if s["id"] == self.state.get("front")), {})
        title = screen.get("title")
        return '%s "%s"' % (key, short(title)) if title and title not in key else key

    def active_tab(self):
        return next((t.get("objectName") or t.get("title") for t in self.scene.get("tabs", []) if t.get("active")),
                    None)

    def pick(self):
        picks = self.candidates()
        total = sum(weight for weight, _ in picks)
        at = self.rng.random() * total
        chosen = picks[-1][1]
        for weight, step in picks:
            at -= weight
            if at < 0:
                chosen = step
                break
        if chosen["way"] == "type":
            if chosen.get("role") == "recipients":
                chosen["text"] = self.rng.choice(QUERIES)
            else:
                chosen["text"] = self.rng.choices([t for t, _ in TEXTS], [w for _, w in TEXTS])[0]
        return chosen

    def take(self, step):
        """Takes the step; the driver's answer."""
        self.done[self.novelty(self.where(), step)] += 1
        self.done[self.novelty(None, step)] += 1
        way = step["way"]
        if way == "back":
            return self.command("back")[0]
        if way == "tab":
            return self.command("tab " + step["label"])[0]
        # A picker the step opens answers as a user would: a picture, a place.
        self.command("pick file", path=self.picture)
        self.command("pick place", **PLACE)
        if way == "type":
            return self.type_into(step, step["text"])
        return self.command("act %d" % step["index"])[0]

    def type_into(self, step, text):
        """Taps the field as listed, then types: the driver's type goes on in the field the keyboard
        is up for."""
        result = self.command("act %d" % step["index"])[0]
        if result != "ok":
            return result
        return self.command("type " + step["label"], text=text)[0]

    # ---- the checks

    def track_focus(self):
        """Notes how many times the application had asked the keyboard down when the focus went to
        the field that holds it: it may keep the keyboard down after a later request."""
        focused = self.state.get("focused")
        if not focused:
            self.focus = None
        elif self.focus != (focused.get("label"), focused.get("screen")):
            self.focus = (focused.get("label"), focused.get("screen"))
            self.hides = self.state.get("hideRequests", 0)

    def faults_shown(self):
        """The faults of the state as it stands, each (key, text): the keyboard and the focus, the
        cursor, the front's actions, the layout check's."""
        found = []
        state = self.state
        here = screen_key(self.scene)
        named = self.here()
        keyboard = state.get("keyboard", 0)
        field = state.get("keyboardField")
        focused = state.get("focused")
        if keyboard > 0:
            if not field:
                found.append((("keyboard", "no field"), "the keyboard is up for no field"))
            else:
                name = "%s (%s)" % (field["label"], field["name"])
                if not field.get("shown"):
                    found.append((("keyboard", "hidden", field["label"]),
                                  "the keyboard is up for %s, which is hidden" % name))
                elif not field.get("inFront"):
                    found.append((("keyboard", "covered", field["label"], here),
                                  "the keyboard is up for %s, which is under %s" % (name, named)))
                elif field.get("why"):
                    found.append((("keyboard", "unreached", field["label"]),
                                  "the keyboard is up for %s, which a tap does not reach: %s" % (name, field["why"])))
                elif field.get("cursor"):
                    found.append((("cursor", field["label"], numberless(field["cursor"])),
                                  "%s, being typed: %s" % (name, field["cursor"])))
        if focused and (not field or focused.get("name") != field.get("name")):
            name = "%s (%s)" % (focused["label"], focused["name"])
            if not focused.get("shown"):
                found.append((("focus", "hidden", focused["label"]), "%s holds the focus while it is hidden" % name))
            elif not focused.get("inFront"):
                found.append((("focus", "covered", focused["label"], here),
                              "%s holds the focus while it is under %s" % (name, named)))
            elif keyboard <= 0 and state.get("hideRequests", 0) <= self.hides:
                found.append((("focus", "no keyboard", focused["label"]),
                              "%s holds the focus in front, and the keyboard is down" % name))
        unreached = [action for action in state.get("actions", []) if action.get("why")]
        if unreached:
            found.append((("action", here) + tuple((a["label"], numberless(a["why"])) for a in unreached),
                          "%s of %s out of reach: %s" % (
                              "the action" if len(unreached) == 1 else "the actions", named,
                              "; ".join("%s (%s)" % (a["label"], a["why"]) for a in unreached))))
        for fault in state.get("faults", []):
            found.append((("layout", here, numberless(fault)), "the layout check on %s: %s" % (named, fault)))
        return found

    def lost(self, step, before):
        """What typed text a screen lost while it was away: back in front after the step, a field
        no longer holds what it held when the screen was last in front; or a chat opened again
        without its draft. Each (key, text)."""
        found = []
        state = self.state
        here = screen_key(self.scene)
        named = self.here()
        front = state.get("front")
        now = {}
        for field in state.get("fields", []):
            now.setdefault(field["screen"], {})[field["label"]] = field["text"]
        screens = {s["id"]: s for s in state.get("screens", [])}
        returned = step["way"] in ("back", "tab") or (step["way"] == "act" and
                                                      (step.get("role") in ("back", "cancel", "dismiss") or
                                                       DIALOG_OUT.match(step["label"])))
        if step["way"] == "type" and front in screens:
            # The same page open elsewhere shows what this one committed (the own status).
            self.typed_on[(screens[front].get("document"), step["label"])] = (len(self.road), front)
        if front != before and front in self.typed and returned:
            for label, old in self.typed[front].items():
                new = now.get(front, {}).get(label, "")
                elsewhere = self.typed_on.get((screens.get(front, {}).get("document"), label), (0, front))
                if elsewhere[1] != front and elsewhere[0] > self.left.get(front, 0):
                    continue
                # Refused as the screen went (the name committed as the field lost the focus).
                if self.left.get(front) in self.refusals:
                    continue
                if old and not subsequence(old, new):
                    found.append((("lost", here, label),
                                  "%s of %s lost what was typed when it came back (%s): it held \"%s\", it shows "
                                  "\"%s\"" % (label, named, step_text(step), short(old), short(new))))
        # A chat that went keeps its draft for the next time it opens.
        for screen, fields in self.typed.items():
            if screen not in now and screen in self.screens:
                for label, text in fields.items():
                    if label in DRAFTS and text:
                        self.drafts[draft_key(self.screens[screen])] = (label, text)
        if front not in self.typed and front in screens:
            kept = self.drafts.pop(draft_key(screens[front]), None)
            shown = now.get(front, {}).get(kept[0], "") if kept else ""
            if kept and not subsequence(kept[1], shown):
                found.append((("draft", here, kept[0]),
                              "%s of %s opened again without its draft: it held \"%s\", it shows \"%s\"" %
                              (kept[0], named, short(kept[1]), short(shown))))
        self.typed = {screen: fields for screen, fields in self.typed.items() if screen in now}
        if front in now:
            self.typed[front] = now[front]
        if before != front:
            self.left[before] = len(self.road)
        self.screens.update(screens)
        return found

    def record(self, found, shown):
        """Records each fault not found before, with the road and the picture. What the state shows
        (shown) is confirmed by a second look a moment later: what shows only while the screen
        moves is none."""
        new = [(key, text) for key, text in found if key not in self.seen_faults]
        if any(key in shown for key, _ in new):
            time.sleep(CONFIRM_S)
            self.look()
            still = {key for key, _ in self.faults_shown()}
            new = [(key, text) for key, text in new if key not in shown or key in still]
        for key, text in new:
            self.seen_faults.add(key)
            file = "%03d-fault-%d.png" % (len(self.road), len(self.faults) + 1)
            result, _ = self.command("screenshot " + os.path.join(self.out, file))
            self.faults.append({"step": len(self.road), "fault": text, "road": list(self.road),
                                "picture": file if result == "ok" else None, "front": screen_key(self.scene)})
            print("walk: %s, seed %d, step %d: %s" % (self.name, self.seed, len(self.road), text), flush=True)

    # ---- the walk

    def run(self):
        self.look()
        self.tabs = [t.get("objectName") or t.get("title") for t in self.scene.get("tabs", [])]
        if not self.tabs:
            self.errors.append("no tabs to walk from")
            return
        started = time.monotonic()
        # Each tab's share of the steps, the first tabs a step more where they do not divide.
        for number, tab in enumerate(self.tabs):
            count = self.steps // len(self.tabs) + (1 if number < self.steps % len(self.tabs) else 0)
            for taken in range(count):
                if len(self.road) == self.stop:
                    break
                self.walk_step({"way": "tab", "label": tab} if taken == 0 else self.pick())
        print("walk: %s, seed %d: %d steps, %d faults, in %d s" % (self.name, self.seed, len(self.road),
                                                                 len(self.faults), time.monotonic() - started),
              flush=True)

    def walk_step(self, step):
        before = self.state.get("front")
        self.listed = (before, {(c["kind"], c["label"]) for c in self.scene.get("controls", [])})
        self.road.append(step_text(step))
        result = self.take(step)
        self.look()
        self.track_focus()
        found = []
        if result != "ok" and step["way"] == "tab":
            found.append((("refused", step["label"]), "the driver refused %s: %s" % (step_text(step), result)))
        elif result.endswith(" is not drawn") and (step.get("kind"), step["label"]) not in \
                {(c["kind"], c["label"]) for c in self.scene.get("controls", [])}:
            # What shows for a while (a picture's caption) went before the finger came.
            pass
        elif result != "ok" and step["way"] != "back":
            found.append((("refused", screen_key(self.scene), step["kind"], numberless(result)),
                          "the driver refused %s, which controls listed: %s" % (step_text(step), result)))
        shown = self.faults_shown()
        self.record(found + self.lost(step, before) + shown, {key for key, _ in shown})

    # ---- the report

    def report(self):
        with open(os.path.join(self.out, "walk.json"), "w", encoding="utf-8") as out:
            json.dump({"phone": self.name, "seed": self.seed, "steps": self.steps, "stop": self.stop,
                       "road": self.road,
                       "faults": self.faults, "errors": self.errors}, out, indent=1, ensure_ascii=False)
        with open(os.path.join(self.out, "index.html"), "w", encoding="utf-8") as out:
            out.write('<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>pav: a walk</title><style>'
                      "body{font-family:sans-serif;background:#eee}figure{display:inline-block;margin:12px;"
                      "vertical-align:top}img{width:300px;border:1px solid #888}figcaption{max-width:300px;"
                      "font-size:12px}</style></head><body>\n")
            out.write("<h1>pav: a walk of %d steps on the %s phone, seed %d: %d faults</h1>\n" % (
                len(self.road), html.escape(self.name), self.seed, len(self.faults)))
            for fault in self.faults:
                picture = fault["picture"] or ""
                out.write('<figure><a href="%s"><img src="%s"></a><figcaption>step %d: %s<br><small>%s'
                          "</small></figcaption></figure>\n" % (picture, picture, fault["step"],
                                                                html.escape(fault["fault"]),
                                                                html.escape(" > ".join(fault["road"]))))
            out.write("</body></html>\n")


def alike_key(control):
    """What makes a control one of its kind: a row's kind and its part in it, else its label."""
    return (control.get("rowKind"), control.get("part")) if control.get("rowKind") else control["label"]


def numberless(text):
    """The text without its numbers: a fault at another place is the same fault."""
    return re.sub(r"-?[0-9]+", "N", text)


def looks(scene):
    state = scene.get("state", {})
    top = front_texts(scene)
    return (json.dumps(state, sort_keys=True), top, json.dumps(scene.get("lists", [])))


def front_texts(scene):
    for kind in ("dialogs", "sheets"):
        if scene.get(kind):
            return tuple(scene[kind][-1].get("texts", []))
    pages = active_pane(scene).get("pages") or [{}]
    return tuple(pages[-1].get("texts", []))


def draft_key(screen):
    return (screen.get("document"), screen.get("objectName"), screen.get("title"))


def step_text(step):
    way = step["way"]
    if way == "tab":
        return "tab %s" % step["label"]
    if way == "back":
        return "back"
    if way == "type":
        return "type %s into %s" % (json.dumps(short(step.get("text", ""), 24), ensure_ascii=False), step["label"])
    return "%s %s" % (step["kind"], step["label"])


def check(out, phones):
    """Prints what each phone's walk in OUTDIR/PHONE found, with the road to it and the command that
    takes it again; whether it found nothing and took all its steps."""
    passed = True
    for phone in phones:
        try:
            with open(os.path.join(out, phone, "walk.json"), encoding="utf-8") as report:
                walk = json.load(report)
        except (OSError, ValueError) as error:
            print("walk: the %s phone's walk wrote no report: %s" % (phone, error), file=sys.stderr)
            passed = False
            continue
        for fault in walk["faults"]:
            passed = False
            print("walk: %s phone, seed %d, step %d: %s" % (phone, walk["seed"], fault["step"], fault["fault"]),
                  file=sys.stderr)
            print("walk:   picture: %s" % os.path.join(out, phone, fault["picture"] or "(none)"), file=sys.stderr)
            print("walk:   road: %s" % " > ".join(fault["road"]), file=sys.stderr)
            print("walk:   again: scripts/walk --phone %s --seed %d --steps %d --stop %d" % (
                phone, walk["seed"], walk["steps"], fault["step"]), file=sys.stderr)
        for error in walk["errors"]:
            passed = False
            print("walk: %s phone, seed %d: %s" % (phone, walk["seed"], error), file=sys.stderr)
        if len(walk["road"]) < walk.get("stop", walk["steps"]):
            passed = False
            print("walk: the %s phone's walk took %d of its %d steps" % (phone, len(walk["road"]),
                                                                        walk.get("stop", walk["steps"])),
                  file=sys.stderr)
        print("walk: the %s phone: %d steps, %d faults" % (phone, len(walk["road"]), len(walk["faults"])))
    return passed


def main(argv):
    if argv and argv[0] == "--check":
        if len(argv) < 3:
            print("usage: uiwalk.py --check OUTDIR PHONE...", file=sys.stderr)
            return 2
        return 0 if check(argv[1], argv[2:]) else 1
    seed, steps, name, stop = 1, 300, "phone", None
    while argv and argv[0].startswith("--"):
        if len(argv) < 2:
            break
        option, value = argv[0], argv[1]
        if option == "--seed":
            seed = int(value)
        elif option == "--steps":
            steps = int(value)
        elif option == "--name":
            name = value
        elif option == "--stop":
            stop = int(value)
        else:
            break
        argv = argv[2:]
    if len(argv) != 2:
        print("usage: uiwalk.py [--seed N] [--steps N] [--stop N] [--name NAME] OUTDIR ASSETDIR", file=sys.stderr)
        return 2
    out, assets = argv
    os.makedirs(out, exist_ok=True)
    walk = Walk(out, assets, seed, steps, name, float(os.environ.get("PAV_SCREENS_TIMEOUT", "180")),
                os.environ.get("PAV_WALK_PICTURES"), stop)
    try:
        walk.run()
    except Failure as failure:
        walk.errors.append("step %d (%s): the driver: %s" % (len(walk.road), walk.road[-1] if walk.road else "",
                                                             failure))
    walk.report()
    for error in walk.errors:
        print("walk: %s" % error, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
