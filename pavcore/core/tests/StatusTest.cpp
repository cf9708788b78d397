#include "pavcore/core/data/Status.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"

#include <sstream>

namespace pav::test {
namespace {

using data::Status;
using orv::json::parser::Object;

using StatusTest = StoreFixture;

TEST_F(StatusTest, builtInStatusesCannotChange) {
    EXPECT_EQ(Status::loadDefault(database()).status, "Available");
    Status busy = Status::loadBuiltIn(database(), true);
    EXPECT_EQ(busy.id, 2);
    std::ostringstream printed;
    printed << busy;
    EXPECT_EQ(printed.str(), "pav::data::Status[Id=2, Status=Busy, IsBusy=true, IsReadOnly=true]");
    try {
        Status::update(database(), 1, std::string("x"), boost::none);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(),
                     "orv::db::db_error: Error updating Status with StatusId=1; Expecting 1 row to be updated, got 0");
    }
    EXPECT_FALSE(Status::update(database(), Object("{\"id\":2,\"status\":\"x\"}")));
    EXPECT_FALSE(Status::remove(database(), Object("{\"id\":2}")));
    EXPECT_TRUE(Status::remove(database(), Object("{\"id\":99}")));
    EXPECT_EQ(count("Statuses"), 2);
}

TEST_F(StatusTest, customStatuses) {
    Status custom(database(), Object("{\"status\":\"" + std::string(300, 's') + "\",\"showBusy\":true}"));
    EXPECT_EQ(custom.status.size(), 256u);
    EXPECT_EQ(json(custom), "{\"id\":" + std::to_string(custom.id) + ",\"status\":\"" + std::string(256, 's') +
                                "\",\"showBusy\":true,\"readOnly\":false}");
    EXPECT_THROW(Status(database(), Object("{\"status\":\"Busy\",\"showBusy\":false}")), orv::db::db_error);
    EXPECT_TRUE(Status::update(database(), Object("{\"id\":" + std::to_string(custom.id) + "}")));
    EXPECT_TRUE(Status::update(database(), Object("{\"id\":" + std::to_string(custom.id) + ",\"showBusy\":false}")));
    EXPECT_FALSE(Status(database(), custom.id).isBusy);
    EXPECT_TRUE(Status::remove(database(), Object("{\"id\":" + std::to_string(custom.id) + "}")));
    EXPECT_THROW(Status(database(), custom.id), data::not_found);
}

TEST_F(StatusTest, oneApplicationStatusIsReused) {
    bool inserted = false;
    bool updated = false;
    Status first = Status::setApplicationStatus(database(), "Driving", true, inserted, updated);
    EXPECT_TRUE(inserted);
    EXPECT_FALSE(updated);
    Status same = Status::setApplicationStatus(database(), "Driving", true, inserted, updated);
    EXPECT_FALSE(inserted);
    EXPECT_FALSE(updated);
    Status other = Status::setApplicationStatus(database(), "Parked", false, inserted, updated);
    EXPECT_TRUE(updated);
    EXPECT_EQ(other.id, first.id);
    EXPECT_EQ(same.id, first.id);
    EXPECT_EQ(count("Statuses", "SetByApp = 1 and Status = 'Parked' and IsBusy = 0"), 1);
    std::vector<std::unique_ptr<Status>> all;
    ASSERT_TRUE(Status::loadAll(database(), all));
    EXPECT_EQ(all.size(), 3u);
}

}  // namespace
}  // namespace pav::test
