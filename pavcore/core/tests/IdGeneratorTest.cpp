#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/tests/MasterDbFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/exceptions.h"

namespace pav::test {
namespace {

class IdGeneratorTest : public MasterDbFixture {
protected:
    IdGeneratorTest() {
        open();
        // The values written to the table, seen from the generator's own connection.
        exec("create temp table Writes (Id integer)");
        exec(
            "create temp trigger RecordWrites after update on IdGenerator begin"
            " insert into Writes (Id) values (new.Id); end");
    }
    void store(long long id) {
        exec("update IdGenerator set Id = " + std::to_string(id));
        exec("delete from Writes");
    }
    std::string writes() {
        orv::db::Statement statement(m_master->m_database, "select distinct Id from Writes order by rowid");
        orv::db::Executor executor(statement);
        std::string out;
        while (executor.nextRow()) out += std::to_string(executor.getUInt()) + " ";
        return out;
    }
    long long stored() { return number("select Id from IdGenerator"); }
};

TEST_F(IdGeneratorTest, startsAtTheNextBlock) {
    for (long long value : {512LL, 700LL, 767LL}) {
        SCOPED_TRACE(value);
        store(value);
        data::IdGenerator generator(*m_master);
        EXPECT_EQ(writes(), "768 ");
        EXPECT_EQ(generator.next(), 768u);
        EXPECT_EQ(stored(), 768);
    }
}

TEST_F(IdGeneratorTest, writesOncePerBlock) {
    store(512);
    data::IdGenerator generator(*m_master);
    for (std::uint32_t expected = 768; expected < 1024; ++expected) {
        ASSERT_EQ(generator.next(), expected);
    }
    EXPECT_EQ(writes(), "768 ");
    EXPECT_EQ(generator.next(), 1024u);
    EXPECT_EQ(writes(), "768 1024 ");
    EXPECT_EQ(stored(), 1024);
}

TEST_F(IdGeneratorTest, wrapsAroundWithoutZero) {
    store(4294967040LL - 256);  // the block before the last
    data::IdGenerator generator(*m_master);
    EXPECT_EQ(generator.next(), 4294967040u);
    std::uint32_t id = 0;
    for (int i = 0; i < 255; ++i) id = generator.next();
    EXPECT_EQ(id, 4294967295u);
    EXPECT_EQ(generator.next(), 1u);
    EXPECT_EQ(generator.next(), 2u);
}

TEST_F(IdGeneratorTest, aNewDatabaseStartsAtARandomBlock) {
    ASSERT_EQ(stored(), 0);
    data::IdGenerator generator(*m_master);
    std::uint32_t const first = generator.next();
    EXPECT_EQ(first % 256, 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(stored()), first);
}

TEST_F(IdGeneratorTest, survivesARestart) {
    store(512);
    std::uint32_t last = 0;
    {
        data::IdGenerator generator(*m_master);
        for (int i = 0; i < 300; ++i) last = generator.next();
    }
    data::IdGenerator again(*m_master);
    EXPECT_GT(again.next(), last);
}

TEST_F(IdGeneratorTest, needsItsRow) {
    exec("delete from IdGenerator");
    try {
        data::IdGenerator generator(*m_master);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "orv::db::db_error: IdGenerator can't get previous id from database");
    }
}

// A block the store can't take hands out no id: the caller's store fails as it would, and the id
// goes with the first call that can record it.
TEST_F(IdGeneratorTest, handsOutNoIdItCannotRecord) {
    store(512);
    data::IdGenerator generator(*m_master);
    for (std::uint32_t expected = 768; expected < 1024; ++expected) ASSERT_EQ(generator.next(), expected);
    exec("create temp trigger RefuseWrites before update on IdGenerator begin select raise(abort, 'no'); end");
    zel::slog::SlogCapture capture;
    EXPECT_THROW(generator.next(), orv::db::db_error);
    EXPECT_TRUE(capture.contains("pav::data::IdGenerator: Can't record id 1024 in database; no id is handed out: "));
    EXPECT_EQ(stored(), 768);
    exec("drop trigger RefuseWrites");
    EXPECT_EQ(generator.next(), 1024u);
    EXPECT_EQ(stored(), 1024);
}

// A commit that fails rolls the record of a block back while the ids of the block were handed out:
// the next id records it again, so that after a restart no committed id comes round again.
TEST_F(IdGeneratorTest, aBlockWhoseRecordRolledBackIsRecordedAgain) {
    store(512);
    std::uint32_t last = 0;
    {
        data::IdGenerator generator(*m_master);
        for (int i = 0; i < 256; ++i) generator.next();  // 768 to 1023
        exec("begin");
        EXPECT_EQ(generator.next(), 1024u);
        EXPECT_EQ(stored(), 1024);
        exec("rollback");
        EXPECT_EQ(stored(), 768);
        last = generator.next();
        EXPECT_EQ(last, 1025u);
        EXPECT_EQ(stored(), 1024);
    }
    data::IdGenerator again(*m_master);
    EXPECT_GT(again.next(), last);
}

}  // namespace
}  // namespace pav::test
