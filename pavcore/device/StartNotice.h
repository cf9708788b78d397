// The core's start as the UI sees it before the core serves it: the "start" PPS object holds
// "waitsFor::storageFull" or "waitsFor::storageError" while the core waits for its store, and
// "waitsFor::" once it runs. The object stays open: a daemon that ended and came back has it again.
#ifndef PAV_DEVICE_STARTNOTICE_H
#define PAV_DEVICE_STARTNOTICE_H

#include "runtime/pps/Path.h"

#include <memory>
#include <string>

namespace orv::io {
class AsyncLoop;
}
namespace orv::pps {
class Publication;
}

namespace pav::device {

class StartNotice {
public:
    static char const* const st_path;

    StartNotice(orv::io::AsyncLoop& loop, orv::pps::Path const& path);
    ~StartNotice();
    StartNotice(StartNotice const&) = delete;
    StartNotice& operator=(StartNotice const&) = delete;

    // What the start waits for ("storageFull", "storageError"), or "" once it runs; a failure to
    // publish is logged, and the start goes on (the state is published once the object opens).
    void waitsFor(std::string const& what);

private:
    std::string m_name;
    std::unique_ptr<orv::pps::Publication> m_publication;
};

}  // namespace pav::device

#endif
