// Client side of the PPS service in zeld: opening an object gives a SOCK_SEQPACKET descriptor on
// which one read() or write() is one frame; close() leaves the object.
#ifndef ZEL_PLATFORM_PPS_CLIENT_H
#define ZEL_PLATFORM_PPS_CLIENT_H

#include <string>

namespace zel {

// $ZEL_RUNTIME_DIR, else $XDG_RUNTIME_DIR/zel, else /tmp/zel-<uid>.
std::string runtimeDir();

namespace pps {

constexpr char const* socketName = "pps.sock";
// Largest frame, in bytes.
constexpr unsigned maxFrameSize = 65536;

// The daemon's PPS socket under runtimeDir().
std::string socketPath();

// The root of the PPS namespace; zeld serves no object outside it.
constexpr char const* root = "/pps/";
// Where an application's private PPS folder lives in the namespace (see objectPath).
constexpr char const* privateRoot = "/pps/.private";

// The path zeld knows an object by, options kept: "." and ".." segments and repeated slashes are
// resolved as text (no file system is read); a path below the PPS root stays there; a path below a
// "pps" folder elsewhere (an application's private PPS folder, "$HOME/../pps/proxy") is placed
// under privateRoot with its whole resolved path ("/pps/.private/apps/x/pps/proxy"); any other
// path is only resolved, and zeld refuses it. A trailing slash stays, and is refused too.
std::string objectPath(std::string const& path);

// Opens "/pps/...[?options]" (any path objectPath places in the namespace) like open(2): flags O_RDONLY, O_WRONLY or
// O_RDWR with O_CREAT, O_EXCL, O_TRUNC; mode for a created object. Returns the descriptor, or -1 with errno (ENOENT,
// EACCES, EBUSY, EINVAL, ENAMETOOLONG, EMFILE when the daemon is out of descriptors, ECONNREFUSED when no daemon
// listens, ...). reached, when given, tells whether the daemon was reached at all: a refusal of the socket itself (its
// mode, no daemon) is no refusal of the object.
int open(char const* path, int flags, unsigned mode = 0, bool* reached = nullptr);
// The same, through the daemon of the runtime folder given (a process that talks to several phones'
// daemons keeps each folder instead of reading the variable at each open).
int openIn(std::string const& folder, char const* path, int flags, unsigned mode = 0, bool* reached = nullptr);

// A write is one frame and is not answered. A frame the daemon refuses (empty, holding a NUL byte,
// over maxFrameSize, making the object pass maxFrameSize, written on a read-only connection) is not
// applied, the daemon logs why and the writer is sent this notice on its connection:
// "!@" name "\n" "errno::" the errno value (EINVAL, EFBIG, EBADF) "\n".
std::string refusalNotice(std::string const& name, int code);
// The errno value of a refusal notice, 0 when the frame is none.
int refusalCode(char const* frame, std::size_t size);

// An open flag of the stand-in's own, for a server: the daemon keeps each frame a client writes until
// the server says it has handled it, and gives the frames a server left unhandled (it ended, or
// closed first) to the next server of the object, in their order. Such a server answers each client
// frame ("@" name "." client id) it reads with notices, one packet each, in the order of the frames:
// - takenNotice before it handles it; mark is one line of the server's own, kept with the frame;
// - handledNotice once it has.
// A server may take several frames before it says it handled the first (it handles them together).
// A frame a server had taken when it ended comes to the next one right after that takenNotice, with
// the mark of the last server that took it: that server may have carried it out. The next server
// takes it again with the mark it wants kept.
constexpr int keepUntilHandled = 0x40000000;
std::string takenNotice(std::string const& name, std::string const& mark);
std::string handledNotice(std::string const& name);
struct KeptNotice {
    enum Kind { None, Taken, Handled };
    Kind kind = None;
    std::string mark;
};
// What the packet says as one of those notices; kind None when it is none.
KeptNotice keptNotice(char const* frame, std::size_t size);

}  // namespace pps
}  // namespace zel

#endif
