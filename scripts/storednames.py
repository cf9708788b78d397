"""The scene check of names, as the live tests' kit has it (testing/phone/StoredNames.h): a PIN drawn
where the phone's core store names its person. The store's contacts and own user give each PIN
its name (the nickname, else the display name; a display name that is the PIN is no name); a toast,
a list row or the front whose texts show the PIN as a word of its own but not the name names the
person by the PIN alone. A PIN shown as one ("PIN: X", or X after a label "PIN") names no one."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from uidriver import front

SQL = ("select P.Pin || char(31) || U.Nickname || char(31) || U.DisplayName || char(30) from UserPins P "
       "join Users U on U.UserId = P.UserId "
       "where U.UserId in (select UserId from Contacts union select UserId from Profile);")


def _holders(path):
    """The other processes with the file open."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        if int(pid) == os.getpid():
            continue
        try:
            fds = os.listdir("/proc/%s/fd" % pid)
        except OSError:
            continue
        for fd in fds:
            try:
                if os.readlink("/proc/%s/fd/%s" % (pid, fd)) == path:
                    found.append(int(pid))
                    break
            except OSError:
                pass
    return found


def _stopped(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return True
    return state in ("T", "t")


def _signal(pid, number):
    try:
        os.kill(pid, number)
    except ProcessLookupError:
        pass


def _copy_store(database, folder):
    """A copy of a store a running core holds under its exclusive lock: the processes holding it are
    stopped while it and its journal are copied, as a crash would leave them; SQLite recovers the copy."""
    source = os.path.realpath(database)
    copy = os.path.join(folder, os.path.basename(source))
    pids = _holders(source)
    for pid in pids:
        _signal(pid, signal.SIGSTOP)
    try:
        deadline = time.monotonic() + 5
        for pid in pids:
            while not _stopped(pid) and time.monotonic() < deadline:
                time.sleep(0.001)
        shutil.copyfile(source, copy)
        if os.path.exists(source + "-journal"):
            shutil.copyfile(source + "-journal", copy + "-journal")
    finally:
        for pid in pids:
            _signal(pid, signal.SIGCONT)
    return copy


def stored_names(database):
    """{pin: name} of the store's named people; None when the store can't be read."""
    try:
        with tempfile.TemporaryDirectory(prefix="pav-store-") as folder:
            out = subprocess.run(["sqlite3", _copy_store(database, folder), SQL],
                                 capture_output=True, text=True, timeout=30, check=True).stdout
    except (OSError, subprocess.SubprocessError):
        return None
    names = {}
    for record in out.split("\x1e"):
        record = record.lstrip("\n")
        if not record:
            continue
        pin, nickname, display = record.split("\x1f")
        name = nickname or display
        if name and name.lower() != pin.lower():
            names[pin] = name
    return names


def _labelled(texts, i, pin):
    text = texts[i].lower()
    return text == "pin: " + pin.lower() or (text == pin.lower() and i > 0 and texts[i - 1].lower() == "pin")


def _place(names, place, texts):
    faults = []
    for pin, name in names.items():
        # A PIN joined to a longer word, an e-mail address or a path is none.
        word = re.compile(r"(?<![0-9A-Za-z@._/-])%s(?![0-9A-Za-z@._/-])" % re.escape(pin), re.IGNORECASE)
        drawn = any(word.search(t) and not _labelled(texts, i, pin) for i, t in enumerate(texts))
        if drawn and not any(name in t for t in texts):
            faults.append('%s draws the PIN %s where the store names it "%s": %s'
                          % (place, pin, name, " | ".join(texts)))
    return faults


def pins_drawn_for_names(names, scene):
    """Each place of the scene that names a stored person by the PIN alone, one line each."""
    def strings(values):
        return [v for v in values if isinstance(v, str)]
    faults = []
    for toast in strings(scene.get("toasts", [])):
        faults += _place(names, "toast", [toast])
    for listed in scene.get("lists", []):
        for row in listed.get("rows", []):
            faults += _place(names, "row", strings(row))
    faults += _place(names, "front", strings(front(scene).get("texts", [])))
    return faults
