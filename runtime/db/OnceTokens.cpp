#include "runtime/db/OnceTokens.h"

#include "runtime/db/CachedStatement.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/io/Clock.h"

#include <cstdint>

namespace orv::db {

OnceTokens::OnceTokens(Database& database, io::Clock const& clock) : m_database(database), m_clock(clock) {
    Statement statement(m_database,
                        "create table if not exists UiOnceTokens (\n"
                        "  Token text not null primary key,\n"
                        "  Time integer not null);");
    Executor(statement).run();
}

bool OnceTokens::take(std::string const& token) {
    std::int64_t const now = m_clock.milliseconds() / 1000;
    {
        CachedStatement statement(m_database, "delete from UiOnceTokens where Time < @before");
        Executor(statement).bindInt64("@before", now - std::int64_t(st_keptDays) * 86400).run();
    }
    CachedStatement statement(m_database, "insert or ignore into UiOnceTokens (Token, Time) values (@token, @time)");
    Executor executor(statement);
    executor.bindString("@token", token).bindInt64("@time", now).run();
    return executor.changes() > 0;
}

}  // namespace orv::db
