// A new store: made in a few syncs, with the settings, schema texts and rows the version scripts
// give a file a statement at a time, and after a crash (SIGKILL) at any point of its making absent
// or whole, the next start making the same store.
#include "pavcore/core/bench/SyncCounter.h"
#include "pavcore/core/tests/MasterDbFixture.h"
#include "pavcore/core/tests/MasterSchemaFiles.h"

#include <boost/filesystem/operations.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <vector>

namespace pav::test {
namespace {

using bench::SyncCounter;

// Everything a reader sees of a store: its settings, its schema's texts, every table's rows.
std::string contents(std::string const& path) {
    SqliteFile file(path);
    std::string dump;
    for (char const* setting : {"user_version", "page_size", "auto_vacuum", "encoding", "application_id"})
        dump += setting + ("=" + file.query(std::string("pragma ") + setting));
    dump += file.query("select type, name, tbl_name, sql from sqlite_master order by type, name");
    std::istringstream tables(file.query("select name from sqlite_master where type = 'table' order by name"));
    for (std::string table; std::getline(tables, table);)
        dump += table + ":\n" + file.query("select * from \"" + table + "\"");
    return dump;
}

class MasterDbCreationTest : public MasterDbFixture {
protected:
    MasterDbCreationTest() { orv::log::detail::setThreshold(2); }

    void removeStore() {
        for (char const* suffix : {"", "-journal"}) boost::filesystem::remove(m_path + suffix);
    }
};

TEST_F(MasterDbCreationTest, aNewStoreTakesAFewSyncsAndEqualsOneMadeAStatementAtATime) {
    std::string const earlier = m_dir.file("earlier.db");
    {
        SqliteFile file(earlier);
        applyScriptsWithHash(file, 8);
    }
    {
        // The start indexes, as on the store of a phone made before.
        db::MasterDb opened(m_library, earlier, m_config, m_clock);
    }
    SyncCounter counter;
    open();
    close();
    std::uint64_t const creating = counter.counts(m_path).syncs;
    EXPECT_LE(creating, 20u);
    open();
    close();
    EXPECT_LE(counter.counts(m_path).syncs - creating, 5u) << "a restart";
    EXPECT_EQ(contents(m_path), contents(earlier));
}

TEST_F(MasterDbCreationTest, aCrashAtAnyPointLeavesNoStoreOrAWholeOneAndTheNextStartMakesTheSame) {
    // The writes and syncs of a whole start on a new phone, numbered as the counter numbers them.
    std::vector<std::uint64_t> syncs;
    std::uint64_t steps = 0;
    {
        SyncCounter counter;
        bool opening = true;
        counter.onStep([&](bool sync, std::uint64_t step) {
            if (!opening) return;
            steps = step;
            if (sync) syncs.push_back(step);
        });
        open();
        opening = false;
        close();
    }
    ASSERT_GT(steps, 0u);
    std::string const fresh = contents(m_path);
    // Before every sync, and before writes spread over the creation.
    std::vector<std::uint64_t> points = syncs;
    for (std::uint64_t step = 1; step <= steps; step += std::max<std::uint64_t>(1, steps / 8)) points.push_back(step);
    for (std::uint64_t const point : points) {
        SCOPED_TRACE("killed before step " + std::to_string(point) + " of " + std::to_string(steps));
        removeStore();
        pid_t const child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SyncCounter counter;
            counter.onStep([point](bool, std::uint64_t step) {
                if (step == point) ::kill(::getpid(), SIGKILL);
            });
            try {
                open();
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        open();
        close();
        EXPECT_EQ(contents(m_path), fresh);
    }
}

}  // namespace
}  // namespace pav::test
