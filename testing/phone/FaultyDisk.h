// A disk that fails on demand under the services of phones (testing/faultydisk/faultyDisk.cpp):
// an attached phone's services start with the shim preloaded, reading one control file of rules;
// fail() adds a rule while they run, clear() removes every rule. A rule names the files by a part of
// their path (a phone's core store, its groups store, a folder): the faults stay on those files,
// and so on the processes that write them.
#ifndef PAV_TESTING_PHONE_FAULTYDISK_H
#define PAV_TESTING_PHONE_FAULTYDISK_H

#include "testing/TempDir.h"

#include <sys/types.h>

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
    // fdatasync). A full disk or quota (ENOSPC, EDQUOT) fails only the writes that need room (see
    // fill); EIO fails every one.
    void fail(std::string const& error, std::string const& calls, std::string const& path);
    // A full disk under the file: what it holds stays writable, what would make it longer takes the
    // room left (room bytes, and what the file gives back as it shrinks) and then fails with ENOSPC.
    void fill(std::string const& path, long long room = 0) {
        fail("ENOSPC", "write", room > 0 ? path + " " + std::to_string(room) : path);
    }
    // The same under the store at path of a running process, filled while the process is stopped
    // between two of its transactions: a journal that held pages as the disk filled would give their
    // room back once emptied, and the store would take small transactions again. False (nothing
    // filled) when the process was amid one: try again.
    bool fillBetweenTransactions(pid_t writer, std::string const& path);
    void clear();
    std::string controlFile() const { return m_dir.file("rules"); }

private:
    void prv_write() const;

    TempDir m_dir;
    std::vector<std::string> m_rules;
};

}  // namespace pav::testing::phone

#endif
