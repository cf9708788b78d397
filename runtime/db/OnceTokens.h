// The tokens of the UI's requests that ask to be carried out once ("once"): a request the UI kept
// while it could not write it goes again after the UI's own end, and may have reached the service
// before. A token is recorded with the request's work, in its transaction, and a request that comes
// again with a token the store holds is not carried out again. Tokens older than st_keptDays go as
// new ones come.
//
// Its table is not a schema version: it is made at the first request that needs it, and an older
// reader ignores it.
#ifndef ORV_DB_ONCETOKENS_H
#define ORV_DB_ONCETOKENS_H

#include <string>

namespace orv::io {
class Clock;
}

namespace orv::db {

class Database;

class OnceTokens {
public:
    static constexpr int st_keptDays = 30;

    // Makes the table when the file has none; throws orv::db::db_error.
    OnceTokens(Database& database, io::Clock const& clock);
    OnceTokens(OnceTokens const&) = delete;
    OnceTokens& operator=(OnceTokens const&) = delete;

    // False when the token was recorded before; else records it (in the transaction the caller is
    // in) and answers true. Throws orv::db::db_error.
    bool take(std::string const& token);

private:
    Database& m_database;
    io::Clock const& m_clock;
};

}  // namespace orv::db

#endif
