// What an operation on users and contacts did to other records, for the UI after the commit.
#ifndef PAV_DATA_COLLATERALCHANGES_H
#define PAV_DATA_COLLATERALCHANGES_H

#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/Uri.h"
#include "protocol/orv_im/Address.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pav::data {

class Category;
class Contact;
class ContactApp;
class InvitationUpdate;
class PinToUser;
class User;
class UserFieldsUpdate;

class CollateralChanges {
public:
    struct UpdatedContact {
        Uri uri;
        std::int64_t contactId;
        std::string displayName;
        std::string previousDisplayName;
    };
    struct MovedContact {
        Uri uri;
        std::int64_t previousCategoryId;
        std::int64_t categoryId;
    };
    struct RemovedContact {
        std::int64_t categoryId;
        RemovedUri removed;
        boost::optional<orv::orv_im::Address> address;
        boost::optional<std::string> encryptedEncryptionKey;
    };
    CollateralChanges();
    ~CollateralChanges();
    CollateralChanges(CollateralChanges const&) = delete;
    CollateralChanges& operator=(CollateralChanges const&) = delete;

    bool empty() const;

    std::vector<RemovedUri> ignoredUsers;
    std::vector<std::unique_ptr<UserFieldsUpdate>> updatedUsers;
    std::vector<std::unique_ptr<User>> updatedUsersElem;
    std::vector<RemovedUri> removedUsers;
    std::shared_ptr<Contact> invitedContact;
    std::vector<std::unique_ptr<Contact>> restoredContacts;
    std::vector<std::unique_ptr<UpdatedContact>> updatedContacts;
    std::vector<std::unique_ptr<MovedContact>> movedContacts;
    std::vector<RemovedContact> removedContacts;
    std::vector<std::unique_ptr<InvitationUpdate>> updatedInvitations;
    std::vector<RemovedId> removedInvitations;
    std::vector<RemovedUri> removedChats;
    std::vector<RemovedId> removedUpdates;
    std::vector<std::unique_ptr<Category>> changedCategories;
    std::vector<RemovedId> removedCategories;
    std::set<std::string> pinsAffected;
    // Shared, so the set does not need the contact applications' definition.
    std::vector<std::shared_ptr<ContactApp>> contactApps;
    std::vector<std::unique_ptr<RemovedUri>> removedAppBoxes;
    std::vector<std::unique_ptr<RemovedUri>> removedAppBoxItems;
    std::vector<RemovedUri> removedDownloadInvitations;
    std::vector<RemovedUri> removedPlatformIgnoredUsers;
    std::vector<std::unique_ptr<PinToUser>> removedPinToUsers;
    std::vector<std::unique_ptr<PinToUser>> addedPinToUsers;
    std::vector<std::unique_ptr<PinToUser>> updatedPinToUsers;
};

std::ostream& operator<<(std::ostream& out, CollateralChanges const& changes);

}  // namespace pav::data

#endif
