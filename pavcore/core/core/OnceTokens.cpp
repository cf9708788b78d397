#include "pavcore/core/core/OnceTokens.h"

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"

#include <cstdint>

namespace pav::core {

OnceTokens::OnceTokens(db::MasterDb& database) : m_database(database) {
    orv::db::Statement statement(m_database.m_database,
                                 "create table if not exists UiOnceTokens (\n"
                                 "  Token text not null primary key,\n"
                                 "  Time integer not null);");
    orv::db::Executor(statement).run();
}

bool OnceTokens::take(std::string const& token) {
    std::int64_t const now = m_database.m_clock.milliseconds() / 1000;
    {
        orv::db::CachedStatement statement(m_database.m_database, "delete from UiOnceTokens where Time < @before");
        orv::db::Executor(statement).bindInt64("@before", now - std::int64_t(st_keptDays) * 86400).run();
    }
    orv::db::CachedStatement statement(m_database.m_database,
                                       "insert or ignore into UiOnceTokens (Token, Time) values (@token, @time)");
    orv::db::Executor executor(statement);
    executor.bindString("@token", token).bindInt64("@time", now).run();
    return executor.changes() > 0;
}

}  // namespace pav::core
