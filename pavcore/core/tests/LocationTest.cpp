#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/Location.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

namespace pav::test {
namespace {

using data::Conversation;
using data::Location;
using data::TextMessage;

class LocationTest : public ChatFixture {};

TEST(LocationNormalise, Coordinates) {
    struct Case {
        char const* text;
        bool format;
        char const* stored;  // null: refused
    } const cases[] = {
        {"45", true, "45."},     {"-75.5", true, "-75.5"}, {"45e-1", true, "4.50000000000000000"},
        {"10", false, "10"},     {"1e2", false, "1e2"},    {"+3", true, "3."},
        {"", true, nullptr},     {"abc", true, nullptr},   {"12abc", true, nullptr},
        {"12 ", true, nullptr},  {" 12", true, nullptr},   {"nan", true, nullptr},
        {"inf", false, nullptr}, {"1e999", true, nullptr}, {"0x10", true, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.stored) {
            EXPECT_EQ(c.stored, Location::normalise(c.text, c.format));
        } else {
            try {
                Location::normalise(c.text, c.format);
                FAIL();
            } catch (orv::json::parser::exception const& e) {
                EXPECT_EQ(std::string("Invalid number in coordinates: value=") + c.text, e.what());
            }
        }
    }
}

TEST_F(LocationTest, ElementFromTheUi) {
    orv::json::parser::Value element(
        "{\"uiId\":\"ui-1\",\"latitude\":\"45\",\"longitude\":\"-75.5\",\"altitude\":\"10\","
        "\"horizontalAccuracy\":\"10\",\"city\":\"Ottawa\"}");
    Location created = Location::createFromElement(database(), element.asObject());
    Location loaded = Location::loadByUiId(database(), "ui-1");
    EXPECT_EQ("{\"id\":\"" + std::to_string(created.id) +
                  "\",\"uiId\":\"ui-1\",\"latitude\":\"45.\",\"longitude\":\"-75.5\",\"altitude\":\"10.\","
                  "\"horizontalAccuracy\":\"10\",\"city\":\"Ottawa\"}",
              json(loaded));
    orv::json::parser::Value bad("{\"uiId\":\"ui-2\",\"latitude\":\"north\",\"longitude\":\"1\"}");
    EXPECT_THROW(Location::createFromElement(database(), bad.asObject()), orv::json::parser::exception);
    orv::json::parser::Value number("{\"uiId\":\"ui-3\",\"latitude\":\"1\",\"longitude\":\"1\",\"city\":null}");
    EXPECT_THROW(Location::createFromElement(database(), number.asObject()), orv::json::parser::exception);
    EXPECT_EQ(1, count("Locations"));
    // The UI sends every member of a place it shares, unknown numbers as empty texts.
    orv::json::parser::Value empty(
        "{\"uiId\":\"ui-4\",\"latitude\":\"1\",\"longitude\":\"2\",\"altitude\":\"\","
        "\"horizontalAccuracy\":\"\",\"city\":\"Bonn\"}");
    Location const sparse = Location::createFromElement(database(), empty.asObject());
    EXPECT_EQ("{\"id\":\"" + std::to_string(sparse.id) +
                  "\",\"uiId\":\"ui-4\",\"latitude\":\"1.\",\"longitude\":\"2.\",\"city\":\"Bonn\"}",
              json(Location::loadByUiId(database(), "ui-4")));
    EXPECT_EQ(2, count("Locations"));
    try {
        Location::loadByUiId(database(), "ui-9");
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Failed to load Location with UiId=ui-9", e.what());
    }
}

TEST_F(LocationTest, ReceivedLocationWithoutAddress) {
    Location received = Location::create(database(), "1.5", "2.5", boost::none, std::string(""), boost::none,
                                         boost::none, boost::none, boost::none, boost::none, boost::none);
    EXPECT_EQ("{\"id\":\"" + std::to_string(received.id) + "\",\"latitude\":\"1.5\",\"longitude\":\"2.5\"}",
              json(Location::loadById(database(), received.id)));
    EXPECT_THROW(Location::loadById(database(), 999), orv::db::db_error);
}

TEST_F(LocationTest, RemovalByConversationAndAll) {
    std::vector<std::int64_t> removed;
    ASSERT_TRUE(Location::removeAll(database(), removed));
    EXPECT_TRUE(removed.empty());
    auto alice = contact(1);
    Conversation chat = Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact);
    auto her = participant(chat, *alice);
    Location shared = Location::create(database(), "1.", "2.", boost::none, boost::none, boost::none, boost::none,
                                       boost::none, boost::none, boost::none, boost::none);
    Location loose = Location::create(database(), "3.", "4.", boost::none, boost::none, boost::none, boost::none,
                                      boost::none, boost::none, boost::none, boost::none);
    TextMessage(database(), chat, *her, true, TextMessage::Type::Location, "", shared.id);
    ASSERT_TRUE(Location::removeForConversation(database(), chat.id, removed));
    EXPECT_EQ(std::vector<std::int64_t>{shared.id}, removed);
    removed.clear();
    ASSERT_TRUE(Location::removeAll(database(), removed));
    EXPECT_EQ(std::vector<std::int64_t>{loose.id}, removed);
    EXPECT_EQ(0, count("Locations"));
}

}  // namespace
}  // namespace pav::test
