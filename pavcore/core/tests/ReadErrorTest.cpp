// A store that fails to read (an I/O error) is never taken for a record it lacks: each kind of
// caller, a lookup by key, a lookup that creates what it does not find, and a list, raises the
// store's error, and finds its records again once the disk reads.
#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "testing/FaultyVfs.h"

#include <sqlite3.h>

#include <functional>

namespace pav::test {
namespace {

using data::Conversation;
using pav::testing::FaultyVfs;

class ReadErrorTest : public ChatFixture {
protected:
    // Made before the fixture opens the store.
    FaultyVfs m_disk;
};

TEST_F(ReadErrorTest, NoCallerTakesAReadErrorForARecordItLacks) {
    auto const alice = contact(1);
    data::Uri const uri(data::Uri::Type::Conversation, "withalice");
    Conversation const chat = Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact, uri);
    local(chat);
    long long const users = count("Users");
    struct Case {
        char const* name;
        std::function<void()> read;
    } const cases[] = {
        {"the conversation by its URI", [&] { Conversation::lookupByUri(database(), uri); }},
        {"the user of a known PIN, created if none",
         [&] {
             data::User::Fields fields;
             fields.pins.insert(orv::pin::Pin(pinOf(1)));
             data::User const user(database(), fields, data::User::Match{false, true});
         }},
        {"the conversation's participants",
         [&] {
             std::vector<std::unique_ptr<data::Participant>> participants;
             data::Participant::loadAll(database(), chat.id, participants);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // What the connection holds in memory must come from the disk again.
        sqlite3_db_release_memory(database().m_database.handle());
        m_disk.fail(FaultyVfs::Calls::Read, "master.db");
        try {
            c.read();
            ADD_FAILURE() << "no error";
        } catch (data::not_found const& e) {
            ADD_FAILURE() << "read as not found: " << e.what();
        } catch (orv::db::db_error const& e) {
            EXPECT_TRUE(orv::db::isTransient(e.resultCode())) << e.what();
        }
        m_disk.clear();
        c.read();
    }
    EXPECT_GT(m_disk.failures(), 0);
    EXPECT_EQ(users, count("Users"));
}

}  // namespace
}  // namespace pav::test
