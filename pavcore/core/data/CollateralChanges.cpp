#include "pavcore/core/data/CollateralChanges.h"

#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/InvitationUpdate.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/UserFieldsUpdate.h"

#include <ostream>

namespace pav::data {

CollateralChanges::CollateralChanges() = default;
CollateralChanges::~CollateralChanges() = default;

bool CollateralChanges::empty() const {
    return ignoredUsers.empty() && updatedUsers.empty() && updatedUsersElem.empty() && removedUsers.empty() &&
           !invitedContact && restoredContacts.empty() && updatedContacts.empty() && movedContacts.empty() &&
           removedContacts.empty() && updatedInvitations.empty() && removedInvitations.empty() &&
           removedChats.empty() && removedUpdates.empty() && changedCategories.empty() && removedCategories.empty() &&
           pinsAffected.empty() && contactApps.empty() && removedAppBoxes.empty() && removedAppBoxItems.empty() &&
           removedDownloadInvitations.empty() && removedPlatformIgnoredUsers.empty() && removedPinToUsers.empty() &&
           addedPinToUsers.empty() && updatedPinToUsers.empty();
}

namespace {

// One line: the label, ": " and the elements separated by ", ".
template <typename List, typename Print>
void printLine(std::ostream& out, char const* label, List const& list, Print print) {
    out << label << ": ";
    bool first = true;
    for (auto const& element : list) {
        if (!first) out << ", ";
        first = false;
        print(element);
    }
    out << "\n";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, CollateralChanges const& changes) {
    auto const keyed = [&out](RemovedUri const& removed) { out << "(" << removed.key << "=" << removed.uri << ")"; };
    auto const keyedOwned = [&out](std::unique_ptr<RemovedUri> const& removed) {
        out << "(" << removed->key << "=" << removed->uri << ")";
    };
    auto const plain = [&out](auto const& element) { out << element; };
    auto const owned = [&out](auto const& element) { out << *element; };

    out << "pav::data::CollateralChanges {\n";
    printLine(out, "ignoredUsers", changes.ignoredUsers, keyed);
    printLine(out, "updatedUsers", changes.updatedUsers, owned);
    printLine(out, "updatedUsersElem", changes.updatedUsersElem, owned);
    printLine(out, "removedUsers", changes.removedUsers, plain);
    printLine(out, "restoredContacts", changes.restoredContacts, owned);
    printLine(out, "updatedContacts", changes.updatedContacts,
              [&out](std::unique_ptr<CollateralChanges::UpdatedContact> const& entry) {
                  out << "(" << entry->uri << "=" << entry->previousDisplayName << "/" << entry->displayName << ")";
              });
    printLine(out, "movedContacts", changes.movedContacts,
              [&out](std::unique_ptr<CollateralChanges::MovedContact> const& entry) {
                  out << "(" << entry->uri << "=" << entry->previousCategoryId << "/" << entry->categoryId << ")";
              });
    printLine(out, "removedContacts", changes.removedContacts, [&out](CollateralChanges::RemovedContact const& entry) {
        out << "(" << entry.categoryId << "=" << entry.removed.uri << ")";
    });
    printLine(out, "updatedInvitations", changes.updatedInvitations, owned);
    printLine(out, "removedInvitations", changes.removedInvitations, plain);
    printLine(out, "removedChats", changes.removedChats, keyed);
    printLine(out, "removedUpdates", changes.removedUpdates, plain);
    printLine(out, "changedCategories", changes.changedCategories, owned);
    printLine(out, "removedCategories", changes.removedCategories, plain);
    printLine(out, "removedAppBoxes", changes.removedAppBoxes, keyedOwned);
    printLine(out, "removedAppBoxItems", changes.removedAppBoxItems, keyedOwned);
    printLine(out, "removedDownloadInvitations", changes.removedDownloadInvitations, keyed);
    printLine(out, "removedPlatformIgnoredUsers", changes.removedPlatformIgnoredUsers, keyed);
    printLine(out, "pinsAffected", changes.pinsAffected, plain);
    printLine(out, "removedPinToUsers", changes.removedPinToUsers, owned);
    printLine(out, "addedPinToUsers", changes.addedPinToUsers, owned);
    printLine(out, "updatedPinToUsers", changes.updatedPinToUsers, owned);
    out << "invitedContact: ";
    if (changes.invitedContact) out << *changes.invitedContact;
    return out << "\n}";
}

}  // namespace pav::data
