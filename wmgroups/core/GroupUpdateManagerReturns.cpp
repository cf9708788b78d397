// The update manager's part in a member's coming back on a new phone: her old PIN's entries go to
// her new one, tied by her registration id, and her joining is told once.
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/UnreadMarks.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"

#include <algorithm>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::GroupUpdateManager";

using protocol::ListMessage;
namespace Names = database::GroupTableName;

}  // namespace

void GroupUpdateManager::memberRemoved(data::Group const& group, orv::pin::Pin const& pin,
                                       std::function<void()> const& removal) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::uint64_t const registration = database.getMemberRegistrationId(group.id, pin);
    orv::pin::Pin const current =
        registration == 0 ? orv::pin::Pin::m_zero : database.findOtherPinByRegistrationId(group.id, registration, pin);
    // Made before the transaction: a table made in a rolled-back one leaves its id cached.
    if (registration != 0 && current == orv::pin::Pin::m_zero &&
        !database.tableExists(group.id, Names::InternalFormerMembers) &&
        !database.createTable(group.id, Names::InternalFormerMembers, true))
        ORV_LOG(2) << st_tag << "::memberRemoved cannot keep the registration of " << pin;
    Items removed;
    try {
        orv::db::OwnTransaction transaction(database.database());
        if (current != orv::pin::Pin::m_zero)
            removed = prv_join(group.id, pin, current);
        else if (registration != 0)
            database.keepFormerRegistration(group.id, pin, registration);
        removal();
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::memberRemoved cannot commit the removal of " << pin << ": " << e.what();
        removal();
        return;
    }
    if (current != orv::pin::Pin::m_zero) {
        ORV_LOG(5) << st_tag << "::memberRemoved " << pin << " came back as " << current;
        prv_tellJoined(group, current, removed);
    }
}

void GroupUpdateManager::registrationCame(data::Group const& group, orv::pin::Pin const& pin) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::uint64_t const registration = database.getMemberRegistrationId(group.id, pin);
    if (registration == 0) return;
    orv::pin::Pin former;
    Items removed;
    try {
        orv::db::OwnTransaction transaction(database.database());
        former = database.findFormerPinByRegistrationId(group.id, registration);
        if (former == orv::pin::Pin::m_zero) return;
        // Removed and invited again on the same phone: two events, no move.
        bool const moved = former != pin;
        if (moved) removed = prv_join(group.id, former, pin);
        database.forgetFormerRegistration(group.id, former);
        transaction.commit();
        if (!moved) return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::registrationCame cannot tie " << pin << " to the PIN it left with: " << e.what();
        return;
    }
    ORV_LOG(5) << st_tag << "::registrationCame " << former << " came back as " << pin;
    prv_tellJoined(group, pin, removed);
}

GroupUpdateManager::Items GroupUpdateManager::prv_join(std::uint32_t groupId, orv::pin::Pin const& from,
                                                       orv::pin::Pin const& to) {
    if (from != to) replacePin(groupId, from, to);
    database::SharedDatabase& shared = m_core.getDatabaseManager().shared();
    std::vector<database::DatabaseManager::RecordPtr> records;
    shared.getRecords(groupId, Names::InternalUpdates, records);
    auto const resolver = nameResolver();
    Items joinings;
    for (auto const& record : records) {
        if (!record->m_bytes) continue;
        ItemPtr item = data::GroupUpdateItem::fromByteVector(*record->m_bytes, resolver);
        if (!item || item->contactPin != to || item->updateType != data::GroupUpdateItem::SomebodyNewJoinsTheGroup)
            continue;
        item->updateId = record->key;
        joinings.push_back(std::move(item));
    }
    if (joinings.size() < 2) return {};
    std::sort(joinings.begin(), joinings.end(), [](ItemPtr const& left, ItemPtr const& right) {
        return left->timestamp != right->timestamp ? left->timestamp < right->timestamp
                                                   : left->updateId < right->updateId;
    });
    for (auto later = joinings.begin() + 1; later != joinings.end(); ++later)
        shared.deleteRecord(groupId, Names::InternalUpdates, (*later)->updateId);
    joinings.erase(joinings.begin());
    return joinings;
}

void GroupUpdateManager::prv_tellJoined(data::Group const& group, orv::pin::Pin const& to, Items const& removed) {
    if (!removed.empty()) {
        if (!sendAll(m_core.getResponseManager(), data::GroupUpdateItem::listType, ListMessage::listRemove, removed,
                     RequestContext(), group.uri))
            ORV_LOG(3) << st_tag << "::prv_tellJoined cannot tell the UI of the joinings removed";
        auto const unread =
            std::count_if(removed.begin(), removed.end(), [](ItemPtr const& item) { return item->isUnread; });
        if (unread > 0 && !group.ignoreUpdatesForThisGroup())
            m_marks.decrementGlobalSplatCount(database::GlobalNotificationKey::Updates, std::int32_t(unread));
    }
    tellRenamed(group.id, to);
    m_core.getGroupManager().sendGroupListMessage(ListMessage::listChange, group, RequestContext());
}

}  // namespace tuq::core
