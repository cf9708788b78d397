#!/usr/bin/python3
"""An application on a phone of the run, as the phone's platform knows one: a third-party
application, or one of the platform's own when its name (DNAME) begins with "sys.".

usage: scripts/phoneapp.py install --gid GID --dname DNAME --name NAME --vendor VENDOR --icon PNG [--store ID]
       scripts/phoneapp.py run --gid GID --uuid UUID

install: what the installer does and what the user allows: the group id is linked to the name below
the sysroot's /apps/gid2app/, the icon goes into the application's public folder, its record (name,
vendor, version 1.0, the store's content id when given) into the installer's catalogue, and the
authorization manager allows it to connect to the messaging core, to post activities and to send
invitations.

run: the application running: a client of the messaging core's "platform" object as its group id,
which names the interface it is built on ("tpaApi"), asks to be registered ("registrationRequest")
and stays connected, writing each message the core sends it (one JSON text a line) to standard
output, until SIGTERM or SIGINT. A group id other than the process's own is taken while it connects,
which only root may do.

Environment: ZEL_RUNTIME_DIR names the phone's zeld, ZEL_SYSROOT its sysroot (install).
Exit status 0 on success (run: once stopped), 1 on failure with the reason on standard error, 2 on
bad usage.
"""
import argparse
import json
import os
import shutil
import signal
import socket
import sys

PLATFORM = "/pps/services/pavcore/platform"
CATALOGUE = "/pps/system/installer/appdetails/.all"
CAPABILITIES = ("pav_connect", "pav_connect_post_activities", "pav_connect_allow_pav_invites")
# The largest frame zeld passes.
FRAME = 65536


class Failure(Exception):
    pass


class Stopped(Exception):
    """SIGTERM or SIGINT: a blocking read ends with it."""


def stopped(*_):
    raise Stopped()


def runtime_dir():
    folder = os.environ.get("ZEL_RUNTIME_DIR")
    if not folder:
        raise Failure("ZEL_RUNTIME_DIR names no phone")
    return folder


def open_object(path, flags, mode=0):
    """A connection to a PPS object of zeld (as platform/pps/client.h opens one): one packet a frame."""
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    try:
        connection.connect(os.path.join(runtime_dir(), "pps.sock"))
        connection.sendall(("open\n%s\n%d\n%d\n" % (path, flags, mode)).encode())
        answer = connection.recv(32).decode().strip()
    except OSError as error:
        connection.close()
        raise Failure("can't reach zeld in %s: %s" % (runtime_dir(), error))
    if answer != "0":
        connection.close()
        raise Failure("zeld refused to open %s: %s" % (path, os.strerror(int(answer)) if answer.isdigit() else answer))
    return connection


def authorize(dname, capability):
    """Allows the capability in the authorization manager zeld plays (platform/authman/device.h)."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET) as connection:
        try:
            connection.connect(os.path.join(runtime_dir(), "authman.sock"))
            connection.sendall(("set %s,%s,Allow" % (capability, dname)).encode())
            answer = connection.recv(256).decode()
        except OSError as error:
            raise Failure("can't reach the authorization manager: %s" % error)
    if answer != "ok":
        raise Failure("the authorization manager refused %s for %s: %s" % (capability, dname, answer))


def record(args):
    """The installer's catalogue record of the application."""
    def section(kind, attributes):
        return {"kind": kind, "_": {"attributes": attributes}}
    entry = {"gid": args.gid, "Package-Id": args.dname + ".pkg", "_": {"sections": [
        section("Package", {"Package-Author": args.vendor}),
        section("Application", {"Application-Name": args.name, "Application-Version": "1.0"}),
        section("Entry-Point", {"Entry-Point-Icon": "icon.png"}),
    ]}}
    if args.store:
        entry["extras"] = "source::Bazaarly,dat::" + json.dumps({"contentID": args.store}, separators=(",", ":"))
    return entry


def install(args):
    sysroot = os.environ.get("ZEL_SYSROOT")
    if not sysroot:
        raise Failure("ZEL_SYSROOT names no sysroot")
    links = os.path.join(sysroot, "apps", "gid2app")
    os.makedirs(links, exist_ok=True)
    link = os.path.join(links, str(args.gid))
    if os.path.lexists(link):
        os.remove(link)
    os.symlink("/apps/" + args.dname, link)
    public = os.path.join(sysroot, "apps", args.dname, "public")
    os.makedirs(public, exist_ok=True)
    shutil.copyfile(args.icon, os.path.join(public, "icon.png"))
    with open_object(CATALOGUE, os.O_WRONLY | os.O_CREAT, 0o644) as catalogue:
        catalogue.sendall(("%s:json:%s\n" % (args.dname, json.dumps(record(args), separators=(",", ":")))).encode())
    for capability in CAPABILITIES:
        authorize(args.dname, capability)


def request(name, fields):
    return ("msg::pav\ndat:json:%s\n" % json.dumps({name: fields}, separators=(",", ":"))).encode()


def run(args):
    own = os.getegid()
    if args.gid != own:
        try:
            os.setegid(args.gid)
        except OSError as error:
            raise Failure("can't connect as group id %d: %s (only root may)" % (args.gid, error))
    try:
        platform = open_object(PLATFORM, os.O_RDWR)
    finally:
        if args.gid != own:
            os.setegid(own)
    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, stopped)
    with platform:
        try:
            platform.sendall(request("tpaApi", {"apiType": "Qt"}))
            platform.sendall(request("registrationRequest", {"uuid": args.uuid}))
            while True:
                frame = platform.recv(FRAME)
                if not frame:
                    raise Failure("the messaging core closed the platform object")
                for line in frame.decode("utf-8", "replace").split("\n"):
                    if line.startswith("dat:json:"):
                        print(line[len("dat:json:"):], flush=True)
        except Stopped:
            pass


def main(argv):
    if argv[:1] in (["-h"], ["--help"]):
        print(__doc__.strip())
        return 0
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0], add_help=False)
    commands = parser.add_subparsers(dest="command", required=True)
    installing = commands.add_parser("install")
    running = commands.add_parser("run")
    for command in (installing, running):
        command.add_argument("--gid", type=int, required=True)
    for name in ("--dname", "--name", "--vendor", "--icon"):
        installing.add_argument(name, required=True)
    installing.add_argument("--store")
    running.add_argument("--uuid", required=True)
    args = parser.parse_args(argv)
    try:
        install(args) if args.command == "install" else run(args)
    except Failure as failure:
        print("phoneapp: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
