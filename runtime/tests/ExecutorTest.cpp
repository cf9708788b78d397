#include "runtime/db/exceptions.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/db/DuplicateExpected.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/tests/DbFixture.h"
#include "testing/FaultyVfs.h"

#include <sqlite3.h>

#include <boost/optional.hpp>

#include <cstdint>
#include <limits>
#include <vector>

using orv::db::Executor;
using orv::db::Statement;

class ExecutorTest : public pav::testing::DbFixture {
protected:
    void SetUp() override {
        m_db = openPlain();
        exec(*m_db, "create table t (id integer primary key, i integer, r real, s text, b blob);");
    }
    // The first column of "select <expression>;".
    template <typename Read>
    auto select(std::string const& expression, Read read) {
        Statement statement(*m_db, "select " + expression + ";");
        Executor executor(statement);
        executor.requireRow();
        return read(executor);
    }
    std::string failure(std::string const& expression, void (*read)(Executor&)) {
        try {
            select(expression, [read](Executor& e) {
                read(e);
                return 0;
            });
        } catch (std::exception const& e) {
            return e.what();
        }
        return "ok";
    }
    std::unique_ptr<orv::db::Database> m_db;
};

TEST_F(ExecutorTest, NamedBindingsAndInOrderColumns) {
    Statement insert(*m_db, "insert into t (i, r, s, b) values (@i, @r, @s, @b);");
    std::string const blob("a\0b\xff", 4);
    Executor(insert)
        .bindInt("@i", -7)
        .bindDouble("@r", 2.5)
        .bindString("@s", "x\0y", 3)
        .bindBlob("@b", blob.data(), blob.size())
        .run();
    // The same Statement runs again with a fresh Executor.
    std::string const text = "by reference";
    {
        Executor e(insert);
        e.bindNull("@i").bindNull("@r").bindString("@s", text.data(), text.size(), false).bindNull("@b").run();
        EXPECT_EQ(1, e.changes());
    }

    Statement select(*m_db, "select id, i, r, s, b from t order by id;");
    Executor e(select);
    ASSERT_TRUE(e.nextRow());
    EXPECT_EQ(1, e.getInt64());
    EXPECT_EQ(-7, e.getInt());
    EXPECT_EQ(2.5, e.getDouble());
    EXPECT_EQ(std::string("x\0y", 3), e.getString());
    EXPECT_EQ(blob, e.getBlob());
    ASSERT_TRUE(e.nextRow());
    EXPECT_EQ(2u, *e.getOptionalUInt64());
    EXPECT_FALSE(e.getOptionalInt());
    EXPECT_FALSE(e.getOptionalDouble());
    EXPECT_EQ(text, *e.getOptionalString());
    EXPECT_FALSE(e.getOptionalBlob());
    EXPECT_FALSE(e.nextRow());
    e.requireDone();
}

TEST_F(ExecutorTest, UnsignedValuesGoThroughSignedBindings) {
    Statement insert(*m_db, "insert into t (id, i) values (@id, @i);");
    Executor(insert).bindUInt64("@id", 1).bindUInt("@i", 4294967295u).run();
    Executor(insert).bindUInt64("@id", 2).bindUInt64("@i", std::numeric_limits<std::uint64_t>::max()).run();
    Statement read(*m_db, "select i from t order by id;");
    Executor e(read);
    e.requireRow();
    EXPECT_EQ(-1, select("i from t where id = 1", [](Executor& x) { return x.getInt(); }));
    EXPECT_EQ(4294967295u, e.getUInt());
    e.requireRow();
    EXPECT_EQ(std::numeric_limits<std::uint64_t>::max(), e.getUInt64());
    EXPECT_EQ(-1, select("i from t where id = 2", [](Executor& x) { return x.getInt64(); }));
}

TEST_F(ExecutorTest, BindingRules) {
    Statement twice(*m_db, "select @a + @a;");
    {
        Executor e(twice);
        e.bindInt("@a", 2);
        EXPECT_EQ(4, e.requireRow().getInt());
    }
    {
        Executor e(twice);
        e.bindInt("@a", 2);
        try {
            e.bindInt("@a", 3);
            ADD_FAILURE();
        } catch (orv::db::db_error const& ex) {
            EXPECT_STREQ("orv::db::db_error: Value already bound", ex.what());
        }
    }
    {
        Executor e(twice);
        try {
            e.bindInt("@b", 1);
            ADD_FAILURE();
        } catch (orv::db::db_name_error const& ex) {
            EXPECT_STREQ("orv::db::db_name_error: @b", ex.what());
        }
    }
    Statement insert(*m_db, "insert into t (i, s) values (@i, @s);");
    {
        Executor e(insert);
        e.bindInt("@i", 1);
        zel::slog::SlogCapture capture;
        try {
            e.run();
            ADD_FAILURE();
        } catch (orv::db::db_error const& ex) {
            EXPECT_STREQ("orv::db::db_error: Un-bound parameter", ex.what());
        }
        EXPECT_TRUE(
            capture.contains("orv::db::Executor: Statement has 2 parameters, but only 1 values have been bound; "
                             "refusing to run() statement: insert into t (i, s) values (@i, @s);"));
        EXPECT_THROW(e.nextRow(), orv::db::db_error);
    }
    EXPECT_EQ(0, count(*m_db, "t"));
}

TEST_F(ExecutorTest, RunOnASelectThatReturnsARow) {
    Statement select(*m_db, "select 1;");
    Executor e(select);
    zel::slog::SlogCapture capture;
    try {
        e.run();
        ADD_FAILURE();
    } catch (orv::db::db_error const& ex) {
        EXPECT_STREQ("orv::db::db_error: Statement execution failed: select 1;", ex.what());
    }
    EXPECT_TRUE(capture.contains("; did you call run() instead of nextRow() against a select statement?"));
}

// A duplicate the caller expects (and drops) is a debug line; any other refusal, and a duplicate
// nobody expects, stays an error. The error is raised either way, with its code.
TEST_F(ExecutorTest, AnExpectedDuplicateIsLoggedAsDebugOnly) {
    exec(*m_db, "create table u (k integer primary key, v text not null unique);");
    exec(*m_db, "insert into u (k, v) values (1, 'a');");
    struct Case {
        char const* insert;
        bool expected;
        int code;
        int severity;
    } const cases[] = {
        {"insert into u (k, v) values (2, 'a');", true, SQLITE_CONSTRAINT_UNIQUE, 6},
        {"insert into u (k, v) values (1, 'b');", true, SQLITE_CONSTRAINT_PRIMARYKEY, 6},
        {"insert into u (k, v) values (3, null);", true, SQLITE_CONSTRAINT_NOTNULL, 2},
        {"insert into u (k, v) values (2, 'a');", false, SQLITE_CONSTRAINT_UNIQUE, 2},
        {"insert into u (k, v) values (1, 'b');", false, SQLITE_CONSTRAINT_PRIMARYKEY, 2},
    };
    for (Case const& c : cases) {
        zel::slog::SlogCapture capture;
        int code = 0;
        {
            boost::optional<orv::db::DuplicateExpected> expecting;
            if (c.expected) expecting.emplace(*m_db);
            Statement insert(*m_db, c.insert);
            try {
                Executor(insert).run();
            } catch (orv::db::db_error const& e) {
                code = e.resultCode();
            }
        }
        EXPECT_EQ(c.code, code) << c.insert;
        std::vector<zel::slog::Record> const records = capture.records();
        int lines = 0;
        for (zel::slog::Record const& record : records) {
            if (record.text.find("orv::db::Executor: Error running statement; result=") != 0) continue;
            ++lines;
            EXPECT_EQ(c.severity, record.severity) << c.insert << " expected=" << c.expected;
        }
        EXPECT_EQ(1, lines) << c.insert;
    }
    // The guard's end: a duplicate is an error again.
    zel::slog::SlogCapture capture;
    Statement insert(*m_db, "insert into u (k, v) values (2, 'a');");
    EXPECT_THROW(Executor(insert).run(), orv::db::db_error);
    ASSERT_FALSE(capture.records().empty());
    EXPECT_EQ(2, capture.records().back().severity);
    EXPECT_EQ(1, count(*m_db, "u"));
}

TEST_F(ExecutorTest, EmptyResult) {
    Statement select(*m_db, "select id from t;");
    {
        Executor e(select);
        EXPECT_FALSE(e.nextRow());
        e.requireDone();
    }
    {
        Executor e(select);
        try {
            e.requireRow();
            ADD_FAILURE();
        } catch (orv::db::db_error const& ex) {
            EXPECT_STREQ("orv::db::db_error: No row when expected", ex.what());
        }
    }
    Executor e(select);
    EXPECT_THROW(e.requireDone(), orv::db::db_error);
}

TEST_F(ExecutorTest, NullColumnsAndRangeChecks) {
    struct Case {
        std::string expression;
        void (*read)(Executor&);
        std::string error;
    } const cases[] = {
        {"null", [](Executor& e) { e.getInt(); }, "orv::db::db_null_error: Encountered null int column"},
        {"null", [](Executor& e) { e.getUInt8(); }, "orv::db::db_null_error: Encountered null int column"},
        {"null", [](Executor& e) { e.getBool(); }, "orv::db::db_null_error: Encountered null int column"},
        {"null", [](Executor& e) { e.getUInt64(); }, "orv::db::db_null_error: Encountered null int64 column"},
        {"null", [](Executor& e) { e.getFloat(); }, "orv::db::db_null_error: Encountered null float column"},
        {"null", [](Executor& e) { e.getString(); }, "orv::db::db_null_error: Encountered null string column"},
        {"null", [](Executor& e) { e.getPin(); }, "orv::db::db_null_error: Encountered null string column"},
        {"null", [](Executor& e) { e.getBlob(); }, "orv::db::db_null_error: Encountered null blob column"},
        {"256", [](Executor& e) { e.getUInt8(); }, "orv::db::db_value_error: Integral value out of range"},
        {"-1", [](Executor& e) { e.getUInt8(); }, "orv::db::db_value_error: Integral value out of range"},
        {"2", [](Executor& e) { e.getBool(); }, "orv::db::db_value_error: Integral value out of range"},
        {"-1", [](Executor& e) { e.getBool(); }, "orv::db::db_value_error: Integral value out of range"},
        {"128", [](Executor& e) { e.getInt8(); }, "orv::db::db_value_error: Integral value out of range"},
        {"-129", [](Executor& e) { e.getInt8(); }, "orv::db::db_value_error: Integral value out of range"},
        {"65536", [](Executor& e) { e.getUInt16(); }, "orv::db::db_value_error: Integral value out of range"},
        {"-32769", [](Executor& e) { e.getInt16(); }, "orv::db::db_value_error: Integral value out of range"},
        {"300", [](Executor& e) { e.getOptionalUInt8(); }, "orv::db::db_value_error: Integral value out of range"},
        {"1e39", [](Executor& e) { e.getFloat(); }, "orv::db::db_value_error: Floating point value out of range"},
        {"-1e39", [](Executor& e) { e.getOptionalFloat(); },
         "orv::db::db_value_error: Floating point value out of range"},
        {"'not a pin'", [](Executor& e) { e.getPin(); }, "orv::db::db_value_error: Invalid text PIN"},
        {"'123456789'", [](Executor& e) { e.getOptionalPin(); }, "orv::db::db_value_error: Invalid text PIN"},
        {"255", [](Executor& e) { e.getUInt8(); }, "ok"},
        {"-128", [](Executor& e) { e.getInt8(); }, "ok"},
        {"65535", [](Executor& e) { e.getUInt16(); }, "ok"},
        {"-32768", [](Executor& e) { e.getInt16(); }, "ok"},
        {"3.4e38", [](Executor& e) { e.getFloat(); }, "ok"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.error, failure(c.expression, c.read)) << c.expression;

    zel::slog::SlogCapture capture;
    failure("256", [](Executor& e) { e.getUInt8(); });
    failure("'zz'", [](Executor& e) { e.getOptionalPin(); });
    std::vector<zel::slog::Record> records;
    for (auto const& record : capture.records())
        if (record.severity <= 4) records.push_back(record);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(4, records[0].severity);
    EXPECT_EQ(4, records[1].severity);
    EXPECT_EQ("orv::db::Executor: Integral value out of range during numeric coercion; raw=256; min=0; max=255",
              records[0].text);
    EXPECT_EQ(0u, records[1].text.find("orv::db::Executor: While retrieving optional PIN, encountered invalid text "
                                       "representation \"zz\"; orv::pin::invalid_pin: "))
        << records[1].text;
}

TEST_F(ExecutorTest, OptionalAndTypedReads) {
    EXPECT_FALSE(select("null", [](Executor& e) { return e.getOptionalInt(); }));
    EXPECT_FALSE(select("null", [](Executor& e) { return e.getOptionalPin(); }));
    EXPECT_FALSE(select("null", [](Executor& e) { return e.getOptionalBool(); }));
    EXPECT_TRUE(*select("1", [](Executor& e) { return e.getOptionalBool(); }));
    EXPECT_EQ(-5, *select("-5", [](Executor& e) { return e.getOptionalInt8(); }));
    EXPECT_EQ("0000abcd", select("'ABCD'", [](Executor& e) { return e.getPin(); }).text());
    EXPECT_EQ("2ff00001", select("'2ff00001'", [](Executor& e) { return e.getOptionalPin(); })->text());
    EXPECT_EQ(1.5f, select("1.5", [](Executor& e) { return e.getFloat(); }));
    // Columns move on with each read.
    auto pair = select("1, 'two'", [](Executor& e) {
        // Two statements: the order of function arguments is unspecified.
        int const first = e.getInt();
        return std::make_pair(first, e.getString());
    });
    EXPECT_EQ(1, pair.first);
    EXPECT_EQ("two", pair.second);
}

TEST_F(ExecutorTest, ExecutorResetsItsStatementAfterAFailure) {
    Statement select(*m_db, "select @v;");
    try {
        Executor e(select);
        e.bindString("@v", "x");
        e.requireRow().getInt64();
        e.getInt();  // past the last column
        ADD_FAILURE();
    } catch (orv::db::db_error const&) {
    }
    Executor e(select);
    e.bindInt("@v", 9);
    EXPECT_EQ(9, e.requireRow().getInt());
}

TEST_F(ExecutorTest, BoundTextsAndBlobsAreLoggedBySizeOnly) {
    int const threshold = orv::log::detail::SlogHelper::m_logThreshold;
    orv::log::detail::setThreshold(8);
    zel::slog::SlogCapture capture;
    {
        Statement insert(*m_db, "insert into t (i, s, b) values (@i, @s, @b);");
        Executor(insert).bindInt("@i", 12, "int32").bindString("@s", "hunter2-secret").bindBlob("@b", "k3y", 3).run();
    }
    orv::log::detail::setThreshold(threshold);
    EXPECT_TRUE(capture.contains("orv::db::Executor: Binding parameter @i (index=1) with int32 value 12"));
    EXPECT_TRUE(capture.contains("orv::db::Executor: Binding parameter @s (index=2) with string value; size=14"));
    EXPECT_TRUE(capture.contains("orv::db::Executor: Binding parameter @b (index=3) with blob; size=3"));
    EXPECT_FALSE(capture.contains("hunter2"));
    EXPECT_FALSE(capture.contains("k3y"));
    EXPECT_FALSE(capture.contains("6b3379"));
}

// A step that fails to read is an error with SQLite's code, never the end of the rows: a lookup
// that finds no row and one whose disk fails are told apart.
TEST_F(ExecutorTest, AStepThatFailsToReadRaisesRatherThanEndingTheRows) {
    pav::testing::FaultyVfs disk;
    std::unique_ptr<orv::db::Database> db = openPlain("faulty.db");
    exec(*db, "create table t (id integer primary key);");
    exec(*db, "insert into t values (1);");
    Statement select(*db, "select id from t where id = @id;");
    disk.fail(pav::testing::FaultyVfs::Calls::Read, "faulty.db");
    try {
        Executor e(select);
        e.bindInt("@id", 1);
        e.nextRow();
        ADD_FAILURE() << "no error";
    } catch (orv::db::db_error const& error) {
        EXPECT_EQ(SQLITE_IOERR, error.resultCode() & 0xFF) << error.what();
        EXPECT_TRUE(orv::db::isTransient(error.resultCode()));
    }
    EXPECT_GT(disk.failures(), 0);
    disk.clear();
    {
        Executor found(select);
        found.bindInt("@id", 1);
        EXPECT_EQ(1, found.requireRow().getInt());
    }
    Executor none(select);
    none.bindInt("@id", 2);
    EXPECT_FALSE(none.nextRow());
    none.requireDone();
}
