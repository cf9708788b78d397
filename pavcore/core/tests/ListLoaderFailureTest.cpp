#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/IgnoreUser.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/PlatformDisabledUser.h"
#include "pavcore/core/data/PlatformIgnoredUser.h"
#include "pavcore/core/data/Status.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"

#include <functional>
#include <sstream>

namespace pav::test {
namespace {

using ListLoaderFailureTest = StoreFixture;

// A broken table makes each list loader log its own line and report failure.
TEST_F(ListLoaderFailureTest, loadersLogAndReturnFalse) {
    struct Case {
        char const* table;
        std::function<bool(db::MasterDb&)> load;
        char const* log;
    } const cases[] = {
        {"UserPins",
         [](db::MasterDb& d) {
             std::vector<std::unique_ptr<data::PinToUser>> l;
             return data::PinToUser::loadAll(d, l);
         },
         "pav::data::PinToUser: Error retrieving pinToUsers: "},
        {"Categories",
         [](db::MasterDb& d) {
             std::vector<std::unique_ptr<data::Category>> l;
             return data::Category::loadAll(d, l);
         },
         "pav::data::Category: Error retrieving Categories: "},
        {"Statuses",
         [](db::MasterDb& d) {
             std::vector<std::unique_ptr<data::Status>> l;
             return data::Status::loadAll(d, l);
         },
         "pav::data::Status: Error retrieving Statuses: "},
        {"Invitations",
         [](db::MasterDb& d) {
             std::vector<std::unique_ptr<data::Invitation>> l;
             return data::Invitation::loadAll(d, l);
         },
         "pav::data::Invitation::loadAll(): Error loading all invitations: "},
        {"Contacts",
         [](db::MasterDb& d) {
             std::vector<std::unique_ptr<data::Contact>> l;
             return data::Contact::loadAll(d, l, false);
         },
         "pav::data::Contact::loadAll: Error retrieving contacts: "},
        {"Contacts",
         [](db::MasterDb& d) {
             std::vector<std::unique_ptr<data::PlatformDisabledUser>> l;
             return data::PlatformDisabledUser::loadAll(d, l);
         },
         "pav::data::PlatfromDisabledUser: Error retrieving platform disabled users; reason: "},
        {"Contacts",
         [](db::MasterDb& d) {
             std::vector<std::unique_ptr<data::PlatformIgnoredUser>> l;
             return data::PlatformIgnoredUser::loadAll(d, l);
         },
         "pav::data::PlatformIgnoredUser: Error retrieving platform ignored users; reason: "},
        {"Contacts",
         [](db::MasterDb& d) {
             std::vector<std::unique_ptr<data::Contact::ContactUri>> l;
             return data::Contact::ContactUri::loadAll(d, l);
         },
         "pav::data::Contact::ContactUri::loadAll: Error retrieving contact URIs: "},
    };
    exec("pragma foreign_keys = 0");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.log);
        exec(std::string("alter table ") + c.table + " rename to Broken");
        zel::slog::SlogCapture capture;
        EXPECT_FALSE(c.load(database()));
        EXPECT_TRUE(capture.contains(c.log));
        exec(std::string("alter table Broken rename to ") + c.table);
    }
    exec("update Users set IsIgnored = 1 where UserId = 0");
    std::vector<std::unique_ptr<data::IgnoreUser>> ignored;
    ASSERT_TRUE(data::IgnoreUser::loadAll(database(), ignored));
    ASSERT_EQ(ignored.size(), 1u);
    std::ostringstream printed;
    printed << *ignored[0];
    EXPECT_EQ(printed.str(), "pav::data::IgnoreUser[uri=pavpim://user/id/0]");
}

}  // namespace
}  // namespace pav::test
