#include "runtime/db/exceptions.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/tests/DbFixture.h"

using orv::db::Statement;

class StatementTest : public pav::testing::DbFixture {};

TEST_F(StatementTest, OnlyNamedParametersAreAccepted) {
    auto db = openPlain();
    exec(*db, "create table t (a, b);");
    struct Case {
        char const* sql;
        char const* error;  // null: prepared
        unsigned parameters;
    } const cases[] = {
        {"select * from t where a = ?;", "orv::db::db_error: Anonymous parameter found", 0},
        {"select * from t where a = ?1;", "orv::db::db_error: Numbered parameter found", 0},
        {"select * from t where a = @a;", nullptr, 1},
        {"select * from t where a = :a and b = $b;", nullptr, 2},
        {"select * from t where a = @a or b = @a;", nullptr, 1},
        {"select * from nowhere;", "orv::db::db_error: Error preparing statement", 0},
    };
    for (auto const& c : cases) {
        try {
            Statement statement(*db, c.sql);
            EXPECT_EQ(nullptr, c.error) << c.sql;
            EXPECT_EQ(c.parameters, statement.parameterCount()) << c.sql;
            EXPECT_EQ(c.sql, statement.sql());
        } catch (orv::db::db_error const& e) {
            EXPECT_STREQ(c.error, e.what()) << c.sql;
        }
    }
}

TEST_F(StatementTest, FailuresAreLogged) {
    auto db = openPlain();
    zel::slog::SlogCapture capture;
    EXPECT_THROW(Statement(*db, "select ?;"), orv::db::db_error);
    EXPECT_THROW(Statement(*db, "select ?1;"), orv::db::db_error);
    EXPECT_THROW(Statement(*db, "selec 1;"), orv::db::db_error);
    std::vector<std::string> texts;
    for (auto const& record : capture.records())
        if (record.severity == 2) texts.push_back(record.text);
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ("orv::db::Statement: Encountered anonymous parameter at index 1; anonymous parameters are not allowed.",
              texts[0]);
    EXPECT_EQ(
        "orv::db::Statement: Encountered numbered parameter at index 1 with number=?1; numbered parameters are "
        "not allowed.",
        texts[1]);
    EXPECT_EQ(
        "orv::db::Statement: Error preparing statement; reason: near \"selec\": syntax error; statement was:\n"
        "selec 1;",
        texts[2]);
}

TEST_F(StatementTest, UnknownParameterNameRaisesNameError) {
    auto db = openPlain();
    Statement statement(*db, "select @a;");
    EXPECT_EQ(1, statement.parameterIndex("@a"));
    zel::slog::SlogCapture capture;
    try {
        statement.parameterIndex("@b");
        ADD_FAILURE();
    } catch (orv::db::db_name_error const& e) {
        EXPECT_STREQ("orv::db::db_name_error: @b", e.what());
    }
    EXPECT_TRUE(capture.contains("orv::db::Statement: Unknown parameter \"@b\""));
}

TEST_F(StatementTest, EmptyTextPreparesToNothing) {
    auto db = openPlain();
    Statement statement(*db, "  ");
    EXPECT_EQ(0u, statement.parameterCount());
    EXPECT_EQ("<null statement>", statement.sql());
    EXPECT_THROW(statement.parameterIndex("@a"), orv::db::db_name_error);
    orv::db::Executor executor(statement);
    try {
        executor.run();
        ADD_FAILURE();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Statement execution failed: <null statement>", e.what());
    }
    EXPECT_FALSE(executor.nextRow());
}
