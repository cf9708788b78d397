// The database set-up: the master database, the id generator and the local user's profile, with
// the device identity and the callbacks through which the profile reports and performs a wipe.
// A store that can't be set up is removed and the service ends, so that the next start is fresh.
#ifndef PAV_MAIN_DBSETUP_H
#define PAV_MAIN_DBSETUP_H

#include "pavcore/core/data/Profile.h"
#include "pavcore/main/Main.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::io {
class Clock;
}
namespace pav::data {
class IdGenerator;
}
namespace pav::db {
class MasterDb;
}
namespace pav::metrics {
class Emitter;
}

namespace pav::main {

class Main::DbSetup {
public:
    // Where the fixed platform objects of the device identity are read.
    static char const* const deviceInfoPath;
    static char const* const osVersionPath;

    // A configuration error or a transient SQLite failure (busy, locked, I/O, read-only) is thrown
    // and the store stays as it is. A store that is definitely unusable (another device's PIN, no
    // profile row, not a database) is removed with its journal, the wipe is reported and
    // exitFunction(0) is called; should it return, the database error is thrown.
    DbSetup(Settings const& settings, orv::main::Config const& config, orv::io::Clock const& clock,
            metrics::Emitter const& metrics, ExitFunction exitFunction);
    ~DbSetup();
    DbSetup(DbSetup const&) = delete;
    DbSetup& operator=(DbSetup const&) = delete;

    db::MasterDb& masterDb() { return *m_masterDb; }
    data::IdGenerator& idGenerator() { return *m_idGenerator; }
    data::Profile& profile() { return *m_profile; }

    // The members built after the set-up: until they are bound, applications may not connect,
    // profile changes go nowhere and a wipe exit acknowledges nothing.
    void bindAppFilter(data::Profile::AppFilter filter) { m_appFilter = std::move(filter); }
    void bindProfileChanged(data::Profile::OnChanged onChanged) { m_profileChanged = std::move(onChanged); }
    // Acknowledges, as delivered, the received server datagram still waiting for its answer.
    void bindExplicitAck(std::function<void()> explicitAck) { m_explicitAck = std::move(explicitAck); }

private:
    friend class DbSetupTestPeer;
    // The profile's exit after it has wiped the data.
    void prv_wipeExitFunction(int status);
    void prv_removeStore();

    ExitFunction m_exitFunction;
    std::function<void()> m_explicitAck;
    data::Profile::AppFilter m_appFilter;
    data::Profile::OnChanged m_profileChanged;
    boost::filesystem::path m_masterDbPath;
    std::unique_ptr<db::MasterDb> m_masterDb;
    std::unique_ptr<data::IdGenerator> m_idGenerator;
    std::unique_ptr<data::Profile> m_profile;
};

}  // namespace pav::main

#endif
