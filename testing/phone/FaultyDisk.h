// A disk that fails on demand under the services of phones (testing/faultydisk/faultyDisk.cpp):
// an attached phone's services start with the shim preloaded, reading one control file of rules;
// fail() adds a rule while they run, clear() removes every rule. A rule names the files by a part of
// their path (a phone's core store, its groups store, a folder): the faults stay on those files,
// and so on the processes that write them.
#ifndef PAV_TESTING_PHONE_FAULTYDISK_H
#define PAV_TESTING_PHONE_FAULTYDISK_H

#include "testing/TempDir.h"

#include <string>
#include <vector>

namespace pav::testing::phone {

class Phone;

class FaultyDisk {
public:
    FaultyDisk() = default;
    FaultyDisk(FaultyDisk const&) = delete;
    FaultyDisk& operator=(FaultyDisk const&) = delete;

    // From the services' next start on.
    void attach(Phone& phone) const;
    // error: "ENOSPC", "EIO" or "EDQUOT"; calls: "write" (write, pwrite, writev) or "sync" (fsync,
    // fdatasync).
    void fail(std::string const& error, std::string const& calls, std::string const& path);
    // A full disk under the file: its writes fail with ENOSPC.
    void fill(std::string const& path) { fail("ENOSPC", "write", path); }
    void clear();
    std::string controlFile() const { return m_dir.file("rules"); }

private:
    void prv_write() const;

    TempDir m_dir;
    std::vector<std::string> m_rules;
};

}  // namespace pav::testing::phone

#endif
