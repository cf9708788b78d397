// The local user as a channel owner: the single row of table ChannelOwnerProfile.
#ifndef PAV_DATA_CHANNELOWNERPROFILE_H
#define PAV_DATA_CHANNELOWNERPROFILE_H

#include <boost/optional.hpp>

#include <string>

namespace orv::json {
class Array;
}

namespace pav::db {
class MasterDb;
}

namespace pav::data {

class ChannelOwnerProfile {
public:
    static std::string const globalName;

    // Every member absent.
    ChannelOwnerProfile() = default;
    // The stored row; throws not_found without one.
    explicit ChannelOwnerProfile(db::MasterDb& database);

    // False also when there is no row or the database fails (logged).
    static bool isCreatedOnServer(db::MasterDb& database);
    // Writes the present members; absent ones keep their column.
    static bool update(db::MasterDb& database, ChannelOwnerProfile const& profile);

    // The global value {"name": globalName, "value": ...}.
    void writeJson(orv::json::Array& globals) const;

    boost::optional<bool> createdOnServer;
    boost::optional<std::string> name;
    boost::optional<std::string> businessName;
    boost::optional<std::string> emailAddress;
    boost::optional<std::string> secondaryEmailAddress;
    boost::optional<std::string> phoneNumber;
    boost::optional<std::string> street;
    boost::optional<std::string> city;
    boost::optional<std::string> region;
    boost::optional<std::string> postalCode;
    boost::optional<std::string> country;
};

}  // namespace pav::data

#endif
