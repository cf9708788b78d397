#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"

#include <sstream>

namespace pav::test {
namespace {

using data::Category;
using orv::json::parser::Object;

using CategoryTest = StoreFixture;

TEST_F(CategoryTest, ensureWritesOnlyWhatDiffers) {
    Category same = Category::ensure(database(), 1, "General", true);
    EXPECT_FALSE(same.inserted);
    EXPECT_FALSE(same.updated);
    Category renamed = Category::ensure(database(), 1, "Everyone", true);
    EXPECT_TRUE(renamed.updated);
    EXPECT_EQ(text("select Name from Categories where CategoryId = 1"), "Everyone");
    Category added = Category::ensure(database(), 9, "Nine", false);
    EXPECT_TRUE(added.inserted);
    std::ostringstream printed;
    printed << added;
    EXPECT_EQ(printed.str(), "pav::data::Category[Id=9, Name=Nine, IsDefault=false]");
    EXPECT_TRUE(Category::load(database(), 9).equalId(9));
    EXPECT_EQ(Category::loadDefault(database()).id, 1);
    try {
        Category::load(database(), 10);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: Category id=10 not found");
    }
}

TEST_F(CategoryTest, namesAreCutAfterSixtyFourCharacters) {
    std::string name;
    for (int i = 0; i < 70; ++i) name += i % 2 ? "a" : "\xe2\x82\xac";
    Category category = Category::ensure(database(), 5, name, false);
    std::string expected;
    for (int i = 0; i < 64; ++i) expected += i % 2 ? "a" : "\xe2\x82\xac";
    EXPECT_EQ(category.name, expected);
    EXPECT_EQ(text("select Name from Categories where CategoryId = 5"), expected);
}

TEST_F(CategoryTest, uiChangesRecordServerRequests) {
    Category created = Category::create(database(), Object("{\"id\":4,\"name\":\"Work\"}"));
    EXPECT_TRUE(created.inserted);
    EXPECT_EQ(count("ContactListRequests", "Type = 0 and CategoryId = 4"), 1);
    EXPECT_THROW(Category::create(database(), Object("{\"id\":4,\"name\":\"Again\"}")), orv::db::db_error);
    EXPECT_EQ(count("ContactListRequests"), 1);

    EXPECT_TRUE(Category::rename(database(), Object("{\"id\":4}")));
    EXPECT_EQ(text("select Name from Categories where CategoryId = 4"), "Work");
    EXPECT_FALSE(Category::rename(database(), Object("{\"id\":40,\"name\":\"x\"}")));

    EXPECT_FALSE(Category::remove(database(), Object("{\"id\":1}")));
    EXPECT_EQ(count("Categories", "CategoryId = 1"), 1);
    EXPECT_TRUE(Category::remove(database(), Object("{\"id\":40}")));
    // The unsent Add and Update go; the server never learned of the category.
    EXPECT_TRUE(Category::remove(database(), Object("{\"id\":4}")));
    EXPECT_EQ(count("ContactListRequests"), 0);
    EXPECT_TRUE(Category::remove(database(), 77));
}

TEST_F(CategoryTest, listsAndElements) {
    Category::ensure(database(), 2, "Work \"x\"", false);
    long long const user = addUser("null", {"00000001"});
    addContact(user, 2);
    std::vector<std::unique_ptr<Category>> categories;
    ASSERT_TRUE(Category::loadAll(database(), categories));
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(json(*categories[0]), "{\"id\":1,\"name\":\"General\",\"canDelete\":false}");
    EXPECT_EQ(json(*categories[1]), "{\"id\":2,\"name\":\"Work \\\"x\\\"\",\"canDelete\":true}");
    std::vector<std::unique_ptr<Category::CategoryContent>> contents;
    ASSERT_TRUE(Category::CategoryContent::loadAll(database(), 2, contents));
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(json(*contents[0]), "{\"userUri\":\"pavpim://user/id/" + std::to_string(user) + "\"}");
    ASSERT_TRUE(Category::CategoryContent::loadAll(database(), 1, contents));
    EXPECT_TRUE(contents.empty());
    EXPECT_TRUE(Category::defaultExists(database()));
}

}  // namespace
}  // namespace pav::test
