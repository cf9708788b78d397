"""The client side of the UI driver of a phone's pav (platform/rillwork/driver/UiDriver.h): commands
written to its control object, its answers (result and scene) read from its scene object through the
zelpps program (a scene too large for one object from its parts, joined). ZEL_RUNTIME_DIR names the phone's zeld; ZELPPS the zelpps program (default: on PATH,
else the one scripts/run built).
"""
import json
import os
import shutil
import subprocess
import time

CONTROL = "/pps/services/pav/uidriver/control"
SCENE = "/pps/services/pav/uidriver/scene"


class Failure(Exception):
    """Why uidrive failed, with the last scene it saw (None when it saw none)."""

    def __init__(self, reason, scene):
        super().__init__(reason)
        self.scene = scene


BUILT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "run", "platform", "pps", "zelpps")


def zelpps():
    program = os.environ.get("ZELPPS") or shutil.which("zelpps") or os.path.normpath(BUILT)
    if not os.access(program, os.X_OK) and not shutil.which(program):
        raise Failure("no zelpps program at %s: set ZELPPS, or build it with scripts/run" % program, None)
    return program


def attribute(text, name):
    for line in text.split("\n"):
        if not line.startswith(name + ":"):
            continue
        kind_end = line.find(":", len(name) + 1)
        if kind_end >= 0:
            return line[kind_end + 1:]
    return None


def read_object(path):
    done = subprocess.run([zelpps(), "read", path], capture_output=True, text=True)
    return done.stdout if done.returncode == 0 else ""


def read_scene():
    return read_object(SCENE)


def joined(text):
    """The scene's JSON text of the answer: its "scene", or its parts joined (an answer too large for
    one object, platform/pps/parts.h); None while a part still holds another answer's."""
    count = int(attribute(text, "parts") or 0)
    if count == 0:
        return attribute(text, "scene")
    seq = attribute(text, "seq")
    pieces = []
    for n in range(1, count + 1):
        part = read_object("%s.%d" % (SCENE, n))
        if attribute(part, "seq") != seq or attribute(part, "part") != str(n):
            return None
        pieces.append(attribute(part, "text") or "")
    return "".join(pieces)


def parsed(scene):
    try:
        return json.loads(scene) if scene else None
    except ValueError:
        raise Failure("the driver's scene is no JSON: " + scene[:200], None)


def send(command, attributes, ident, timeout):
    """Writes the command; the driver's answer (result, scene) once it names the command's id."""
    lines = ["id::" + ident, "cmd::" + command] + ["%s::%s" % (n, v) for n, v in attributes]
    done = subprocess.run([zelpps(), "write", CONTROL, "\n".join(lines)], capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure("can't write to the driver: " + done.stderr.strip(), None)
    deadline = time.monotonic() + timeout
    text = ""
    while True:
        text = read_scene()
        if attribute(text, "id") == ident:
            scene = joined(text)
            if scene is not None:
                return attribute(text, "result") or "", parsed(scene) or {}
        if time.monotonic() >= deadline:
            break
        time.sleep(0.02)
    raise Failure("the driver did not answer \"%s\" within %g s (its last answer was to %s)" % (
        command, timeout, attribute(text, "id") or "nothing"), parsed(joined(text) or ""))


def press(command, attributes, ids, timeout):
    """send(), again while the answer says a toast is over what the command presses: a user waits
    for it to go (as long as a toast with a button shows)."""
    deadline = time.monotonic() + 7.0
    while True:
        result, scene = send(command, attributes, next(ids), timeout)
        if " is under the toast " not in result or time.monotonic() >= deadline:
            return result, scene
        time.sleep(0.2)


def front(scene):
    """The class, object name and texts of what the user acts on."""
    for kind in ("dialogs", "sheets"):
        if scene.get(kind):
            return scene[kind][-1]
    active = next((t.get("title") for t in scene.get("tabs", []) if t.get("active")), None)
    for pane in scene.get("panes", []):
        if active is None or pane.get("tab") == active:
            pages = pane.get("pages") or [{}]
            return pages[-1]
    return {}


