// The user's former PINs in the groups: each phone of the user's names the phones its account moved
// from under its own "/F" of "MemberInfo". The record stays with the group after that phone left
// it, so that the phone the account moves to next learns them there too.
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"

#include <string>
#include <vector>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::GroupManager";
namespace Names = database::GroupTableName;
using database::MemberInfoKeySuffix::FormerPins;

}  // namespace

boost::optional<database::Record> GroupManager::formerPinsRecord() const {
    if (m_profile.m_formerPins.empty()) return boost::none;
    return database::Record(m_profile.m_pin + FormerPins, m_profile.formerPinsText());
}

bool GroupManager::learnFormerPins() {
    std::vector<GroupPtr> groups;
    if (!readGroups(groups)) return false;
    database::DatabaseManager& database = m_core.getDatabaseManager();
    bool learned = false;
    for (bool again = true; again;) {
        again = false;
        std::vector<std::string> const known = m_profile.m_formerPins;
        for (GroupPtr const& group : groups) {
            for (std::string const& pin : known) {
                auto const record = database.getRecord(group->id, Names::MemberInfo, pin + FormerPins);
                // Only the phone itself names the phones it came from.
                if (!record || !record->m_string || record->author != orv::pin::Pin(pin)) continue;
                if (!m_profile.addFormerPins(*record->m_string)) continue;
                ORV_LOG(5) << st_tag << "::learnFormerPins: former PINs of " << pin << " in group " << group->id << ": "
                           << *record->m_string;
                again = learned = true;
            }
        }
    }
    return learned;
}

}  // namespace tuq::core
