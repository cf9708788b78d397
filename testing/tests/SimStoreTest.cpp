// A service's store read from outside: what it holds, and an error, never an empty answer, when it
// can't be read.
#include "testing/TempDir.h"
#include "testing/sim/Store.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pav::testing::sim {
namespace {

// A store with a table of two rows, a blob among them.
std::string makeStore(TempDir const& dir) {
    std::string const path = dir.file("store.db");
    { std::ofstream touch(path); }
    Store store(path, Store::Access::Write);
    store.change(
        "create table Texts (Id integer primary key, Content text, Key blob);"
        "insert into Texts (Content, Key) values ('s0r1n1', x'00ff41'), ('s0r1n2', null);");
    return path;
}

TEST(SimStoreTest, RowsComeWithEveryColumnsBytes) {
    TempDir dir;
    std::string const path = makeStore(dir);
    for (Store::Access access : {Store::Access::Read, Store::Access::WhileRunning}) {
        Store const store(path, access);
        auto const rows = store.rows("select Content, Key from Texts order by Id;");
        ASSERT_EQ(2u, rows.size());
        EXPECT_EQ((Store::Row{"s0r1n1", std::string("\0\xff"
                                                    "A",
                                                    3)}),
                  rows[0]);
        EXPECT_EQ((Store::Row{"s0r1n2", ""}), rows[1]);
        EXPECT_EQ(2u, store.number("select count(*) from Texts;"));
        EXPECT_EQ("s0r1n2", store.value("select max(Content) from Texts;"));
        EXPECT_GT(store.bytes(), 0u);
    }
}

TEST(SimStoreTest, WhatCantBeReadIsAnErrorNamingTheStore) {
    TempDir dir;
    std::string const path = makeStore(dir);
    std::string const garbage = dir.file("garbage.db");
    std::ofstream(garbage) << std::string(4096, 'x');
    struct Case {
        char const* name;
        std::function<void()> read;
        char const* says;
    } const cases[] = {
        {"no file", [&] { Store(dir.file("none.db"), Store::Access::Read); }, "no such file"},
        {"no database", [&] { Store(garbage, Store::Access::Read).rows("select 1 from Texts;"); }, "can't read"},
        {"no such table", [&] { Store(path, Store::Access::Read).rows("select * from Contacts;"); }, "no such table"},
        {"no value", [&] { Store(path, Store::Access::Read).value("select Content from Texts where Id = 9;"); },
         "no value"},
        {"read-only", [&] { Store(path, Store::Access::Read).change("delete from Texts;"); }, "can't change"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            ADD_FAILURE() << "read";
        } catch (Store::unreadable const& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.says)) << e.what();
            EXPECT_NE(std::string::npos, std::string(e.what()).find(dir.str())) << e.what();
        }
    }
}

}  // namespace
}  // namespace pav::testing::sim
