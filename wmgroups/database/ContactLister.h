// One-shot collector of contacts from the member rows and member-information rows of all groups.
#ifndef TUQ_DATABASE_CONTACTLISTER_H
#define TUQ_DATABASE_CONTACTLISTER_H

#include "runtime/os/Permissions.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/utils/PinSet.h"

#include <boost/optional/optional.hpp>

#include <map>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}

namespace tuq::database {

class ContactLister {
public:
    void restrictTo(utils::PinSet const& pins);
    // Rows of one column: the member PIN.
    void addGroupMembersContacts(orv::db::Executor& executor);
    // Rows of Key, Value of "MemberInfo".
    void addMemberInfoContacts(orv::db::Executor& executor, bool includeNonMembers);
    // Appends one contact per PIN in PIN order.
    void getContacts(std::vector<data::Contact>& out, utils::PinSet const& outOfCoverage,
                     std::string const& photosDirectory, orv::os::Permissions const& permissions) const;

private:
    struct Entry {
        std::string name;
        bool hasAvatar = false;
    };

    bool prv_allowed(orv::pin::Pin const& pin) const { return !m_restriction || m_restriction->count(pin) != 0; }

    boost::optional<utils::PinSet> m_restriction;
    std::map<std::string, Entry> m_entries;
};

}  // namespace tuq::database

#endif
