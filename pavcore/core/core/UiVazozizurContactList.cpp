// Contacts moved between categories and removals from the contact-related lists. The store changes of
// one request commit together; the UI hears of them after the commit (the request frame holds the
// texts back), and a store error ends the request with nothing changed and nothing sent.
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/FileTransfer.h"
#include "pavcore/core/data/IgnoreUser.h"
#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/PlatformIgnoredUser.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <memory>
#include <ostream>
#include <vector>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";
// Blocking a contact for the platform sends state 4, lifting the block state 8.
std::int32_t const st_platformUnblocked = 8;

using orv::json::parser::Array;
using orv::json::parser::Object;
using orv::json::parser::Value;
using protocol::ListMessage;

// One element {"userUri": ...} of the "categoryContents" list with the category's id as the list id.
void sendCategoryContent(UiVazozizur& ui, ListMessage::type kind, std::int64_t categoryId, data::Uri const& uri) {
    data::Category::CategoryContent const content{uri};
    protocol::SendArgs args;
    args.id = std::to_string(categoryId);
    ui.sendList(kind, data::Category::CategoryContent::listType, &content, &content + 1, args);
}

// A user Uri of a list element; invalid_uri for a missing member, another JSON type or another Uri type.
data::Uri userUri(Object const& element) { return data::Uri(element, "uri", data::Uri::Type::User); }

// {"uri": ...} elements of a list removal.
struct UriElement {
    void writeJson(orv::json::Object& element) const { element.addString("uri", uri.text()); }
    data::Uri uri;
};
}  // namespace

void UiVazozizur::prv_handleRequestChangeCategory(std::int64_t newCategoryId, std::vector<data::Uri> const& contacts) {
    try {
        for (data::Uri const& uri : contacts) {
            // The store reads any Uri's number as a user id; only a user reference names a contact.
            if (uri.type() != data::Uri::Type::User) throw data::invalid_uri(uri.text(), "not a user Uri");
            data::Contact const contact(*m_database, uri);
            std::int64_t const oldId = contact.categoryId;
            data::Contact::Update update(*m_database, contact.user());
            update.categoryId = newCategoryId;
            if (!data::Contact::applyUpdate(*m_database, update)) {
                ORV_LOG(2) << st_className << ": Error updating categoryId for contact, uri=" << uri;
                // The request ends with the contacts it has moved so far unmoved.
                throw orv::db::db_error("categoryId not updated for " + uri.text());
            }
            sendCategoryContent(*this, ListMessage::listRemove, oldId, uri);
            sendCategoryContent(*this, ListMessage::listAdd, newCategoryId, uri);
        }
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << st_className << ": Error handling JSON requestChangeCategory object: " << e.what();
        throw;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Error handling JSON requestChangeCategory object: " << e.what();
        throw;
    }
    prv_processContactListRequests();
}

void UiVazozizur::prv_removeCategories(data::ListContext const& context, Array const& elements) {
    data::CollateralChanges changes;
    try {
        data::Category const fallback = data::Category::loadDefault(context.database);
        for (Value const& element : elements) {
            ORV_LOG(6) << st_className << ": Removing category; json=" << element;
            std::int64_t id = 0;
            try {
                id = element.asObject().get("id").asScalar().asInt64();
            } catch (orv::json::parser::exception const& e) {
                ORV_LOG(3) << st_className << ": Ignoring category remove; reason: " << e.what();
                continue;
            }
            std::vector<std::unique_ptr<data::Category::CategoryContent>> contents;
            if (!data::Category::CategoryContent::loadAll(context.database, id, contents)) {
                ORV_LOG(3) << st_className << ": Failed to lookup contacts for categoryId=" << id << "; not removing.";
                continue;
            }
            std::vector<data::Uri> uris;
            for (auto const& content : contents) uris.push_back(content->userUri);
            if (!uris.empty()) prv_handleRequestChangeCategory(fallback.id, uris);
            if (!data::Category::remove(context.database, element.asObject())) {
                ORV_LOG(3) << st_className << ": Failed to remove category";
                continue;
            }
            changes.removedCategories.emplace_back(id, true);
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_className << ": Failed to lookup default category: " << e.what() << "; can't remove category.";
        // Nothing of this request stays or is sent.
        throw;
    }
    sendCollateralChanges(changes);
    prv_processContactListRequests();
}

void UiVazozizur::prv_removeIgnoredUsers(data::ListContext const& context, Array const& elements) {
    std::vector<UriElement> ignored;
    std::vector<UriElement> users;
    try {
        for (Value const& element : elements) {
            try {
                data::Uri const uri = userUri(element.asObject());
                bool removed = false;
                if (!data::IgnoreUser::unignore(context.database, uri.intValue(), removed)) {
                    ORV_LOG(3) << st_className << ": Failed to remove ignored user, id=" << uri.intValue()
                               << "; continuing";
                    continue;
                }
                ignored.push_back({uri});
                if (removed) users.push_back({uri});
            } catch (data::invalid_uri const& e) {
                ORV_LOG(3) << st_className << ": Ignoring failure to remove ignored user: " << e.what();
            } catch (orv::json::parser::exception const& e) {
                ORV_LOG(3) << st_className << ": Ignoring failure to remove ignored user: " << e.what();
            }
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_className
                   << ": Unable to process requestListRemove for ignoreUser list elements: " << e.what();
        throw;
    }
    sendList<UriElement>(ListMessage::listRemove, data::IgnoreUser::listType, ignored.begin(), ignored.end(),
                         protocol::SendArgs());
    sendList<UriElement>(ListMessage::listRemove, data::User::listType, users.begin(), users.end(),
                         protocol::SendArgs());
}

void UiVazozizur::prv_removePlatformIgnoredUsers(Array const& elements) {
    std::vector<UriElement> removed;
    std::vector<orv::orv_im::Address> addresses;
    for (Value const& element : elements) {
        try {
            data::Uri const uri = userUri(element.asObject());
            data::Contact const contact(*m_database, uri.intValue());
            if (contact.isBlockedByUser) {
                data::Contact::Update update(*m_database, contact.user());
                update.isBlockedByUser = false;
                if (!data::Contact::applyUpdate(*m_database, update)) {
                    ORV_LOG(3) << st_className << ": Error removing " << data::PlatformIgnoredUser::listType
                               << " list element; failed to unset the IsBlockedByUser flag for " << contact;
                    continue;
                }
                addresses.push_back(contact.user().address());
            }
            removed.push_back({uri});
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(3) << st_className << ": Ignoring error removing " << data::PlatformIgnoredUser::listType
                       << " list element: " << e.what();
        } catch (data::invalid_uri const& e) {
            ORV_LOG(3) << st_className << ": Ignoring error removing " << data::PlatformIgnoredUser::listType
                       << " list element: " << e.what();
        } catch (orv::db::db_error const& e) {
            // not_found included.
            ORV_LOG(3) << st_className << ": Ignoring error removing " << data::PlatformIgnoredUser::listType
                       << " list element: " << e.what();
        }
    }
    sendList<UriElement>(ListMessage::listRemove, data::PlatformIgnoredUser::listType, removed.begin(), removed.end(),
                         protocol::SendArgs());
    if (!addresses.empty() && m_links.sendPlatformNotification) {
        prv_afterCommit([this, addresses] { m_links.sendPlatformNotification(addresses, st_platformUnblocked); });
    }
}

void UiVazozizur::prv_removeDownloadInvitations(std::int64_t pcid) {
    std::vector<data::RemovedUri> removed;
    if (!data::DownloadInvitation::remove(*m_database, pcid, removed) || removed.empty()) return;
    sendList(ListMessage::listRemove, data::DownloadInvitation::listType, removed.begin(), removed.end(),
             protocol::SendArgs());
}

void UiVazozizur::sendTransferRemovals(std::vector<data::RemovedId> const& files,
                                       std::vector<data::RemovedId> const& pictures,
                                       std::vector<data::RemovedUri> const& users) {
    protocol::SendArgs const everyone;
    sendList(ListMessage::listRemove, data::FileTransfer::listType, files.begin(), files.end(), everyone);
    sendList(ListMessage::listRemove, data::PictureTransfer::listType, pictures.begin(), pictures.end(), everyone);
    sendList(ListMessage::listRemove, data::User::listType, users.begin(), users.end(), everyone);
}

}  // namespace pav::core
