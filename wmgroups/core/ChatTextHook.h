// Made at start-up for the chat texts: the database manager and the home directory that replaced
// "$HOME" in the configured paths.
#ifndef TUQ_CORE_CHATTEXTHOOK_H
#define TUQ_CORE_CHATTEXTHOOK_H

#include <string>

namespace tuq::database {
class DatabaseManager;
}

namespace tuq::core {

class ChatTextHook {
public:
    ChatTextHook(database::DatabaseManager& database, std::string home)
        : m_database(database), m_home(std::move(home)) {}

    database::DatabaseManager& database() const { return m_database; }
    std::string const& home() const { return m_home; }

private:
    database::DatabaseManager& m_database;
    std::string m_home;
};

}  // namespace tuq::core

#endif
