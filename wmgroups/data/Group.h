// One shared group as this phone holds it: a row of table Groups. The UI's questions about the
// group (administrator, icon, options) are answered by the managers that own those records.
#ifndef TUQ_DATA_GROUP_H
#define TUQ_DATA_GROUP_H

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tuq::database {
class DatabaseManager;
}

namespace tuq::data {

class Group {
public:
    static constexpr std::uint16_t DefaultIconIndex = 0;
    static constexpr std::uint16_t MinIconIndex = 0;
    static constexpr std::uint16_t MaxIconIndex = 14;

    Group(database::DatabaseManager& database, std::string ownPin, std::uint32_t id, std::string uniqueName,
          std::string displayName, std::string description, std::int32_t availability);

    // "tuqpim://group/" + the decimal id.
    static std::string makeUri(std::uint32_t id);
    // The URI's value as a decimal id; 0 for a text that is no URI or whose value is no number.
    static std::uint32_t getIdFromUri(std::string const& text);

    database::DatabaseManager& database() const { return *m_database; }
    std::string const& ownPin() const { return m_ownPin; }

    std::uint32_t id;
    std::string uniqueName;
    std::string displayName;
    std::string description;
    std::string uri;
    std::int32_t availability;

private:
    database::DatabaseManager* m_database;
    std::string m_ownPin;
};

std::ostream& operator<<(std::ostream& out, Group const& group);

}  // namespace tuq::data

#endif
