// The context of one list request: the store, the list instance, the client that asked and the
// cookie to echo. Loads that need only the store take it from a database alone.
#ifndef PAV_DATA_LISTCONTEXT_H
#define PAV_DATA_LISTCONTEXT_H

#include <boost/optional/optional.hpp>

#include <string>

namespace pav::db {
class MasterDb;
}

namespace pav::data {

struct ListContext {
    // Implicit: a load outside any request has only the database.
    ListContext(db::MasterDb& database) : database(database) {}  // NOLINT(google-explicit-constructor)
    ListContext(db::MasterDb& database, boost::optional<std::string> listId, std::string clientId,
                boost::optional<std::string> cookie)
        : database(database), listId(std::move(listId)), clientId(std::move(clientId)), cookie(std::move(cookie)) {}

    db::MasterDb& database;
    boost::optional<std::string> listId;
    // Empty: every UI client (the answers to requestListAdd, Change and Remove).
    std::string clientId;
    // Only a requestListElements carries one.
    boost::optional<std::string> cookie;
};

}  // namespace pav::data

#endif
