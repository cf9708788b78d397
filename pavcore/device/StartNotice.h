// The core's start as the UI sees it before the core serves it: the "start" PPS object holds
// "waitsFor::storageFull" or "waitsFor::storageError" while the core waits for its store, and
// "waitsFor::" once it runs.
#ifndef PAV_DEVICE_STARTNOTICE_H
#define PAV_DEVICE_STARTNOTICE_H

#include "runtime/pps/Path.h"

#include <string>

namespace pav::device {

class StartNotice {
public:
    static char const* const st_path;

    explicit StartNotice(orv::pps::Path path);

    // What the start waits for ("storageFull", "storageError"), or "" once it runs; a failure to
    // publish is logged, and the start goes on.
    void waitsFor(std::string const& what);

private:
    orv::pps::Path m_path;
};

}  // namespace pav::device

#endif
