"""The push gateway of the web services' stand-in: what a service pushes to a phone goes to the push
agent of that phone's zeld ("/pps/services/push/agent", msg::push), as the push service reaches a
phone. A phone is found by its PIN in a folder where each phone's run links its zeld's runtime
folder under the PIN's name; a phone not linked there (or gone) is not reached, as a phone that is
off misses a push.
"""

import json
import os
import subprocess
import threading

# The core's push application id (its default), which the agent's header names.
PUSH_APPLICATION = "362-5qwz8e07t4Xu15m3kPvha9n6gb9x7ys0j4tc"


class Pusher:
    def __init__(self, folder, zelpps):
        self.folder = folder
        self.zelpps = zelpps
        self.lock = threading.Lock()
        self.count = 0

    def frame(self, payload):
        with self.lock:
            self.count += 1
            number = self.count
        message = {"id": "ws-%d" % number, "headers": {"X-ORV-PUSH-SERVICE-ID": PUSH_APPLICATION},
                   "data": json.dumps(payload)}
        return "msg::push\ndat:json:%s" % json.dumps(message)

    def send(self, pin, payload):
        """True when the phone's agent took the push."""
        runtime = os.path.join(self.folder, pin.lower())
        if not os.path.isdir(runtime):
            return False
        environment = dict(os.environ, ZEL_RUNTIME_DIR=runtime)
        try:
            done = subprocess.run([self.zelpps, "write", "/pps/services/push/agent", self.frame(payload)],
                                  env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            return False
        return done.returncode == 0
