// Everything that follows a store operation's side changes: list messages per kind of change, the
// default category, recent updates of new and renamed contacts, withdrawn invitation notifications,
// the blob deletion for removed contacts and the transfer clean-up of changed identities.
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/data/AppBox.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/IgnoreUser.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/InvitationUpdate.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/PlatformIgnoredUser.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/UserFieldsUpdate.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/escape.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/Pin.h"

#include <optional>
#include <vector>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";

using protocol::ListMessage;

// A contact shown by one of its PINs until its name came (restored from the server's list, known by
// an invitation) is named now, not renamed.
bool prv_firstName(db::MasterDb& database, data::CollateralChanges::UpdatedContact const& updated) {
    std::optional<orv::pin::Pin> const pin = orv::pin::Pin::parse(updated.previousDisplayName);
    if (!pin) return updated.previousDisplayName.empty();
    try {
        data::User const user(database, updated.uri.intValue());
        return user.pins().count(*pin) > 0;
    } catch (data::exception const& e) {
        ORV_LOG(4) << st_className << ": Unable to load the renamed user " << updated.uri.text() << ": " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(4) << st_className << ": Unable to load the renamed user " << updated.uri.text() << ": " << e.what();
    }
    return false;
}

// One "categoryContents" element: {"userUri": uri}.
std::string categoryContent(data::Uri const& uri) {
    std::string element = "{\"userUri\":";
    orv::json::writeString(element, uri.text());
    element += '}';
    return element;
}

protocol::SendArgs categoryArgs(std::int64_t categoryId) {
    protocol::SendArgs args;
    args.id = std::to_string(categoryId);
    return args;
}
}  // namespace

void UiVazozizur::sendCollateralChanges(data::CollateralChanges const& changes) {
    protocol::SendArgs const everyone;
    auto const now = [this] { return m_database->m_clock.seconds(); };
    auto const contentChange = [this](ListMessage::type kind, std::int64_t categoryId, data::Uri const& uri) {
        std::string const element = categoryContent(uri);
        sendList(kind, data::Category::CategoryContent::listType, &element, &element + 1, categoryArgs(categoryId));
    };

    sendList(ListMessage::listRemove, data::Category::listType, changes.removedCategories.begin(),
             changes.removedCategories.end(), everyone);
    for (auto const& category : changes.changedCategories) {
        sendList(category->inserted ? ListMessage::listAdd : ListMessage::listChange, data::Category::listType,
                 &category, &category + 1, everyone);
        if (!category->isDefault) continue;
        try {
            std::string element;
            protocol::writeInt64Global("defaultCategory", data::Category::loadDefault(*m_database).id, element);
            sendGlobal(element);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Unable to send defaultCategory global: " << e.what();
        }
    }

    {
        // The recent updates of new and renamed contacts are written together.
        boost::optional<orv::db::Transaction> transaction;
        if (m_database->m_database.outsideTransaction()) transaction.emplace(m_database->m_database);
        if (auto const& contact = changes.invitedContact) {
            sendList(ListMessage::listAdd, data::Contact::listType, &contact, &contact + 1, everyone);
            sendRecentUpdate(contact->id, data::RecentUpdate::Type::NewContact, boost::none, boost::none, boost::none,
                             now());
            contentChange(ListMessage::listAdd, contact->categoryId, contact->user().uri());
        }
        if (!changes.restoredContacts.empty()) {
            std::vector<data::User const*> users;
            for (auto const& contact : changes.restoredContacts) users.push_back(&contact->user());
            sendList(ListMessage::listAdd, data::User::listType, users.begin(), users.end(), everyone);
            sendList(ListMessage::listAdd, data::Contact::listType, changes.restoredContacts.begin(),
                     changes.restoredContacts.end(), everyone);
            for (auto const& contact : changes.restoredContacts) {
                sendRecentUpdate(contact->id, data::RecentUpdate::Type::NewContact, boost::none, boost::none,
                                 boost::none, now());
                contentChange(ListMessage::listAdd, contact->categoryId, contact->user().uri());
            }
        }
        sendList(ListMessage::listChange, data::User::listType, changes.updatedUsers.begin(),
                 changes.updatedUsers.end(), everyone);
        for (auto const& updated : changes.updatedContacts) {
            if (prv_firstName(*m_database, *updated)) continue;
            sendRecentUpdate(updated->contactId, data::RecentUpdate::Type::DisplayName, updated->previousDisplayName,
                             updated->displayName, boost::none, now());
        }
        for (auto const& moved : changes.movedContacts) {
            // The remove first, for the UI to keep the contact in exactly one category.
            contentChange(ListMessage::listRemove, moved->previousCategoryId, moved->uri);
            contentChange(ListMessage::listAdd, moved->categoryId, moved->uri);
        }
        if (transaction) transaction->commit();
    }

    sendList(ListMessage::listChange, data::Invitation::listType, changes.updatedInvitations.begin(),
             changes.updatedInvitations.end(), everyone);
    sendList(ListMessage::listRemove, data::Invitation::listType, changes.removedInvitations.begin(),
             changes.removedInvitations.end(), everyone);
    for (data::RemovedId const& removed : changes.removedInvitations) {
        if (m_links.cancelInvitation) {
            std::int64_t const id = removed.id;
            prv_afterCommit([this, id] { m_links.cancelInvitation(id); });
        }
    }
    sendList(ListMessage::listRemove, data::Conversation::listType, changes.removedChats.begin(),
             changes.removedChats.end(), everyone);
    sendList(ListMessage::listRemove, data::RecentUpdate::listType, changes.removedUpdates.begin(),
             changes.removedUpdates.end(), everyone);
    sendList(ListMessage::listRemove, data::AppBoxItem::listType, changes.removedAppBoxItems.begin(),
             changes.removedAppBoxItems.end(), everyone);
    sendList(ListMessage::listRemove, data::AppBox::listType, changes.removedAppBoxes.begin(),
             changes.removedAppBoxes.end(), everyone);
    sendList(ListMessage::listRemove, data::DownloadInvitation::listType, changes.removedDownloadInvitations.begin(),
             changes.removedDownloadInvitations.end(), everyone);
    sendList(ListMessage::listRemove, data::PlatformIgnoredUser::listType, changes.removedPlatformIgnoredUsers.begin(),
             changes.removedPlatformIgnoredUsers.end(), everyone);

    std::vector<data::RemovedUri const*> removedContacts;
    for (auto const& removed : changes.removedContacts) removedContacts.push_back(&removed.removed);
    sendList(ListMessage::listRemove, data::Contact::listType, removedContacts.begin(), removedContacts.end(),
             everyone);
    for (auto const& removed : changes.removedContacts) {
        contentChange(ListMessage::listRemove, removed.categoryId, removed.removed.uri);
        if (removed.address && removed.encryptedEncryptionKey && m_links.sendDeleteContactBlob) {
            std::string const address = removed.address->text();
            std::string const key = *removed.encryptedEncryptionKey;
            prv_afterCommit([this, address, key] { m_links.sendDeleteContactBlob(address, key); });
        }
    }

    if (!changes.updatedUsersElem.empty()) {
        sendList(ListMessage::listElements, data::User::listType, changes.updatedUsersElem.begin(),
                 changes.updatedUsersElem.end(), everyone);
    }
    sendList(ListMessage::listRemove, data::User::listType, changes.removedUsers.begin(), changes.removedUsers.end(),
             everyone);
    for (std::string const& pin : changes.pinsAffected) {
        // The transfer manager cleans up only outside a transaction: after the request's commit.
        if (m_links.cancelTransfersOfPin) prv_afterCommit([this, pin] { m_links.cancelTransfersOfPin(pin); });
    }
    sendList(ListMessage::listAdd, data::IgnoreUser::listType, changes.ignoredUsers.begin(), changes.ignoredUsers.end(),
             everyone);
    sendList(ListMessage::listRemove, data::PinToUser::listType, changes.removedPinToUsers.begin(),
             changes.removedPinToUsers.end(), everyone);
    sendList(ListMessage::listAdd, data::PinToUser::listType, changes.addedPinToUsers.begin(),
             changes.addedPinToUsers.end(), everyone);
    sendList(ListMessage::listChange, data::PinToUser::listType, changes.updatedPinToUsers.begin(),
             changes.updatedPinToUsers.end(), everyone);
    updateHasNewMessage();
    updateHasNewUpdate();
}

}  // namespace pav::core
