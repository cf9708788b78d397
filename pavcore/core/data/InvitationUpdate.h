// A change of one "pendingContact" element (Invitation::Update), and the invitation statuses.
#ifndef PAV_DATA_INVITATIONUPDATE_H
#define PAV_DATA_INVITATIONUPDATE_H

#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::json {
class Object;
}

namespace pav::data {

// Invitation::Status.
struct InvitationStatus {
    enum type : std::int32_t {
        New = 0,
        Accepted = 1,
        BadPassword = 2,
        Rejected = 3,
        // An outbound NFC invitation prepared but not yet handed over.
        Cached = 4,
    };
};

std::ostream& operator<<(std::ostream& out, InvitationStatus::type status);

class InvitationUpdate {
public:
    explicit InvitationUpdate(std::int64_t id) : id(id) {}

    void writeJson(orv::json::Object& element) const;

    static std::string const listType;

    std::int64_t id;
    boost::optional<InvitationStatus::type> status;
    boost::optional<Uri> userUri;
};

std::ostream& operator<<(std::ostream& out, InvitationUpdate const& update);

}  // namespace pav::data

#endif
