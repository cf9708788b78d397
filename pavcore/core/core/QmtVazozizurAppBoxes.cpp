// Application boxes between contacts' devices: the versions held here go to a contact, who answers
// with new, updated and removed boxes; box items' icons and the applications' own icons follow on
// demand. Requests are answered to contacts only.
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/AppBox.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/AppBoxItemIcon.h"
#include "pavcore/core/data/AppIcon.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactApp.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/files.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/AppBox.h"
#include "protocol/orv_im/AppBoxItem.h"
#include "protocol/orv_im/AppBoxItemIcon.h"
#include "protocol/orv_im/AppBoxItemIconRequest.h"
#include "protocol/orv_im/AppBoxItemIconResponse.h"
#include "protocol/orv_im/AppBoxState.h"
#include "protocol/orv_im/AppBoxUpdateRequest.h"
#include "protocol/orv_im/AppBoxUpdateResponse.h"
#include "protocol/orv_im/AppIcon.h"
#include "protocol/orv_im/AppIconRequest.h"
#include "protocol/orv_im/AppIconResponse.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <map>
#include <ostream>
#include <set>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
using ListMessage = protocol::ListMessage;

orv::orv_im::Address addressOfPin(std::string const& pin) {
    return orv::orv_im::Address(boost::none, std::set<orv::pin::Pin>{orv::pin::Pin(pin)});
}

bool sentOrQueued(QmtVazozizur::SendResult::type result) {
    return result == QmtVazozizur::SendResult::Sent || result == QmtVazozizur::SendResult::Queued;
}
// Box, item and icon requests are answered to contacts only.
bool isContactPin(db::MasterDb& store, std::string const& pin, char const* what) {
    try {
        if (data::Contact::existsByPin(store, orv::pin::Pin(pin))) return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to check the sender of " << what << " from " << pin << ": " << e.what();
        return false;
    }
    ORV_LOG(4) << st_className << ": Ignoring " << what << " from non-contact " << pin;
    return false;
}

std::unique_ptr<orv::orv_im::AppBox> buildAppBox(db::MasterDb& store, std::int64_t pcid, std::uint64_t version) {
    namespace im = orv::orv_im;
    data::AppBoxItem::List items;
    if (!data::AppBoxItem::loadAll(store, pcid, data::Profile::userId, items)) {
        ORV_LOG(2) << st_className << ": Error loading AppBoxItems for the current user for pcid=" << pcid;
        return nullptr;
    }
    try {
        std::vector<std::unique_ptr<im::AppBoxItem>> built;
        for (auto const& item : items) {
            auto const iconId = item->iconExternalId ? static_cast<std::uint32_t>(*item->iconExternalId)
                                                     : static_cast<std::uint32_t>(-1);
            built.push_back(std::make_unique<im::AppBoxItem>(
                item->timestamp, static_cast<std::uint32_t>(item->externalId), item->text, iconId, item->cookie));
        }
        return std::make_unique<im::AppBox>(pcid, version, std::move(built));
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className
                   << ": Error creating orv::orv_im::AppBox or orv::orv_im::AppBoxItem for pcid=" << pcid << ": "
                   << e.what();
        return nullptr;
    }
}

void requestMissingAppBoxItemIcons(QmtVazozizur& link, db::MasterDb& store, data::User const& user, std::int64_t pcid);

bool applyAppBoxItems(QmtVazozizur& link, db::MasterDb& store,
                      std::vector<std::unique_ptr<orv::orv_im::AppBoxItem>> const& items, data::User const& user,
                      std::int64_t pcid, data::AppBoxItem::List& newItems,
                      std::vector<data::RemovedUri>& removedItems) {
    data::AppBoxItem::List stored;
    if (!data::AppBoxItem::loadAll(store, pcid, user.id(), stored)) {
        ORV_LOG(2) << st_className << " Error retrieving AppBoxItems for userId=" << user.id() << ", pcid=" << pcid;
        return false;
    }
    std::map<std::int32_t, data::AppBoxItem*> stale;
    for (auto const& item : stored) stale[item->externalId] = item.get();
    bool added = false;
    for (auto const& received : items) {
        auto const externalId = static_cast<std::int32_t>(received->itemId());
        auto const found = stale.find(externalId);
        if (found != stale.end() && found->second->timestamp == static_cast<std::uint64_t>(received->timestamp())) {
            ORV_LOG(6) << st_className << ": Unchanged " << *found->second << " for " << user << ", pcid=" << pcid;
            stale.erase(found);
            continue;
        }
        // The stored row of a changed item goes first: its ExternalId is unique within the box.
        if (found != stale.end()) {
            if (data::AppBoxItem::remove(store, found->second->uri))
                removedItems.emplace_back("itemId", found->second->uri);
            stale.erase(found);
        }
        auto const iconId = static_cast<std::int32_t>(received->iconId());
        try {
            newItems.push_back(std::make_unique<data::AppBoxItem>(
                store, user.id(), pcid, externalId, received->text(), received->timestamp(),
                iconId >= 0 ? boost::optional<std::int32_t>(iconId) : boost::none, received->cookie()));
            added = true;
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Could not add " << *received << " for " << user << ", pcid=" << pcid
                       << ": " << e.what() << "; continuing";
        }
    }
    for (auto const& entry : stale) {
        if (data::AppBoxItem::remove(store, entry.second->uri)) removedItems.emplace_back("itemId", entry.second->uri);
    }
    requestMissingAppBoxItemIcons(link, store, user, pcid);
    return added;
}

void requestMissingAppBoxItemIcons(QmtVazozizur& link, db::MasterDb& store, data::User const& user, std::int64_t pcid) {
    data::AppBoxItem::List items;
    if (!data::AppBoxItem::loadAll(store, pcid, user.id(), items)) {
        ORV_LOG(2) << st_className << ": Unable to check for missing AppBoxItemIcons: items could not be loaded";
        return;
    }
    std::set<std::int32_t> missing;
    for (auto const& item : items) {
        if (item->iconExternalId && !item->iconHash) missing.insert(*item->iconExternalId);
    }
    if (missing.empty()) return;
    try {
        std::vector<std::int32_t> const ids(missing.begin(), missing.end());
        link.sendToContact(orv::orv_im::AppBoxItemIconRequest(pcid, ids), user.address(), false, true,
                           QmtVazozizur::Dequeue());
    } catch (orv::orv_im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to send AppBoxItemIconRequest: " << e.what();
    }
}

void requestMissingAppIcons(QmtVazozizur& link, db::MasterDb& store, data::AppBox::List const& boxes,
                            data::User const& user) {
    std::vector<std::int64_t> pcids;
    for (auto const& box : boxes) {
        try {
            if (!data::App(store, box->pcid).iconHash) pcids.push_back(box->pcid);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Unable to check for missing app icon for pcid=" << box->pcid << ": "
                       << e.what() << "; continuing";
        }
    }
    if (pcids.empty()) return;
    try {
        link.sendSubMessage(orv::orv_im::AppIconRequest(pcids), user.address());
    } catch (orv::orv_im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to send AppIconRequest: " << e.what();
    }
}

}  // namespace

void QmtVazozizur::prv_receiveAppBoxNotification(boost::optional<std::int64_t> const& pcid,
                                                 orv::orv_im::Address const& sender) {
    std::string const pin = sender.pins().empty() ? sender.text() : sender.pins().begin()->text();
    if (!pcid) {
        ORV_LOG(4) << st_className << ": NotificationDataBlob for AppBox from " << pin
                   << " missing required fields: pcid";
        return;
    }
    try {
        data::User::Fields fields;
        fields.pins = sender.pins();
        data::User const user(m_db, fields, data::User::Match{false, false});
        if (!user.contactId()) {
            ORV_LOG(4) << st_className << ": Ignoring app box notification from non-contact " << user;
            return;
        }
        data::AppBox box(m_db, *pcid, user.uri());
        if (box.version) {
            ORV_LOG(7) << st_className << ": Ignoring NotificationDataBlob for AppBox from " << pin << ": " << box
                       << "'s AppBoxVersion is already not none ";
            return;
        }
        if (!data::AppBox::setVersion(m_db, *pcid, user.uri(), std::uint64_t(0))) {
            ORV_LOG(2) << st_className << ": Unable to handle NotificationDataBlob for AppBox from " << pin << ": "
                       << box << "'s AppBoxVersion could not be updated";
            return;
        }
        box.version = 0;
        m_uiVazozizur.sendList(ListMessage::listAdd, data::AppBox::listType, &box, &box + 1, protocol::SendArgs());
    } catch (data::not_found const&) {
        ORV_LOG(4) << st_className << ": Ignoring app box notification from non-contact " << pin;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to handle NotificationDataBlob for AppBox from " << pin << ": "
                   << e.what();
    }
}

bool QmtVazozizur::sendAppBoxUpdateRequest(data::User const& user) {
    namespace im = orv::orv_im;
    try {
        data::AppBox::List boxes;
        if (!data::AppBox::loadAll(m_db, m_mayAppConnect, boxes, user.id())) {
            ORV_LOG(2) << st_className << ": Failed to send AppBoxUpdateRequest: Unable to load AppBoxes for " << user;
            return false;
        }
        std::vector<std::unique_ptr<im::AppBoxState>> states;
        std::vector<std::int64_t> missingIcons;
        for (auto const& box : boxes) {
            if (!box->version) continue;
            states.push_back(std::make_unique<im::AppBoxState>(box->pcid, *box->version));
            requestMissingAppBoxItemIcons(*this, m_db, user, box->pcid);
            try {
                if (!data::App(m_db, box->pcid).iconHash) missingIcons.push_back(box->pcid);
            } catch (orv::db::db_error const&) {
                ORV_LOG(2) << st_className << ": Unable to check if app icon is available for pcid=" << box->pcid
                           << "; continuing";
            }
        }
        im::AppBoxUpdateRequest const request(std::move(states));
        if (!sentOrQueued(sendToContact(request, user.address(), false, true, Dequeue()).first)) {
            ORV_LOG(2) << st_className << ": Unable to send AppBoxUpdateRequest to " << user;
            return false;
        }
        if (!missingIcons.empty()) sendSubMessage(im::AppIconRequest(missingIcons), user.address());
        return true;
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to send AppBoxUpdateRequest to " << user << ": " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to send AppBoxUpdateRequest to " << user << ": " << e.what();
    }
    return false;
}

void QmtVazozizur::prv_receiveAppBoxUpdateRequest(orv::orv_im::AppBoxUpdateRequest const& message,
                                                  std::string const& senderPin) {
    namespace im = orv::orv_im;
    if (!isContactPin(m_db, senderPin, "AppBoxUpdateRequest")) return;
    data::AppBox::List own;
    if (!data::AppBox::loadAll(m_db, m_mayAppConnect, own, data::Profile::userId)) {
        ORV_LOG(2) << st_className << ": Unable to handle AppBoxUpdateRequest from " << senderPin
                   << ": AppBoxes could not be loaded for current user";
        return;
    }
    std::vector<std::unique_ptr<im::AppBox>> newBoxes;
    std::vector<std::unique_ptr<im::AppBox>> updatedBoxes;
    std::vector<std::int64_t> removedBoxes;
    std::set<std::int64_t> ownPcids;
    for (auto const& box : own) {
        if (!box->version) {
            ORV_LOG(2) << st_className << ": While handling AppBoxUpdateRequest from " << senderPin
                       << ": current user's AppBox for pcid=" << box->pcid
                       << " was loaded but has no version; skipping and continuing";
            continue;
        }
        ownPcids.insert(box->pcid);
        im::AppBoxState const* held = nullptr;
        for (auto const& state : message.boxes()) {
            if (static_cast<std::int64_t>(state->pcid()) == box->pcid) {
                held = state.get();
                break;
            }
        }
        if (held && static_cast<std::uint64_t>(held->version()) == *box->version) continue;
        auto built = buildAppBox(m_db, box->pcid, *box->version);
        if (!built) continue;
        (held ? updatedBoxes : newBoxes).push_back(std::move(built));
    }
    for (auto const& state : message.boxes()) {
        if (!ownPcids.count(static_cast<std::int64_t>(state->pcid())))
            removedBoxes.push_back(static_cast<std::int64_t>(state->pcid()));
    }
    if (newBoxes.empty() && updatedBoxes.empty() && removedBoxes.empty()) return;
    try {
        im::AppBoxUpdateResponse const response(std::move(newBoxes), std::move(updatedBoxes), removedBoxes);
        if (!sentOrQueued(sendToContact(response, addressOfPin(senderPin), false, true, Dequeue()).first)) {
            ORV_LOG(2) << st_className << ": Unable to send AppBoxUpdateResponse";
        }
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to send AppBoxUpdateResponse: " << e.what();
    }
}

void QmtVazozizur::prv_receiveAppBoxUpdateResponse(orv::orv_im::AppBoxUpdateResponse const& message,
                                                   data::User const& sender) {
    data::AppBox::List addedBoxes;
    std::vector<data::AppBox::Update> boxUpdates;
    data::AppBoxItem::List newItems;
    std::vector<data::RemovedUri> removedItems;
    std::vector<data::RemovedUri> removedBoxes;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        for (int updated = 0; updated < 2; ++updated) {
            auto const& boxes = updated ? message.updatedBoxes() : message.newBoxes();
            for (auto const& received : boxes) {
                auto const pcid = static_cast<std::int64_t>(received->pcid());
                try {
                    auto box = std::make_unique<data::AppBox>(m_db, pcid, sender.uri());
                    data::AppBox::Update update(box->uri);
                    update.version = received->version();
                    bool const added =
                        applyAppBoxItems(*this, m_db, received->items(), sender, pcid, newItems, removedItems);
                    if (added) update.read = false;
                    if (!box->apply(update)) {
                        ORV_LOG(2) << st_className << ": Unable to update AppBox version and Read flag for "
                                   << *received << "; continuing";
                    } else if (!updated) {
                        addedBoxes.push_back(std::move(box));
                    } else if (added) {
                        boxUpdates.push_back(update);
                    }
                } catch (orv::db::db_error const& e) {
                    ORV_LOG(2) << st_className << ": Unable to load AppBox for " << sender << ", pcid=" << pcid << ": "
                               << e.what() << "; continuing";
                }
            }
        }
        for (std::uint64_t const removed : message.removedBoxes()) {
            auto const pcid = static_cast<std::int64_t>(removed);
            try {
                if (!data::AppBox::setVersion(m_db, pcid, sender.uri(), boost::none)) {
                    ORV_LOG(2) << st_className
                               << ": Failed to clear the AppBox version when processing AppBoxUpdateResponse; "
                                  "continuing";
                }
                data::ContactApp const app(m_db, *sender.contactId(), pcid);
                removedBoxes.emplace_back("boxId", data::Uri(data::Uri::Type::ContactAppBox, app.contactAppId));
                if (!data::AppBoxItem::remove(m_db, pcid, sender.id(), removedItems)) {
                    ORV_LOG(2) << st_className << ": Unable to remove AppBoxItems for " << sender << ", pcid=" << pcid
                               << "; continuing";
                }
            } catch (data::not_found const& e) {
                ORV_LOG(2) << st_className << ": Unable to load AppBox for " << sender << ", pcid=" << pcid << ": "
                           << e.what();
            }
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to handle " << message << " from " << sender << ": " << e.what();
        return;
    }
    protocol::SendArgs const all;
    m_uiVazozizur.sendList(ListMessage::listAdd, data::AppBox::listType, addedBoxes.begin(), addedBoxes.end(), all);
    m_uiVazozizur.sendList(ListMessage::listChange, data::AppBox::listType, boxUpdates.begin(), boxUpdates.end(), all);
    m_uiVazozizur.sendList(ListMessage::listRemove, data::AppBoxItem::listType, removedItems.begin(),
                           removedItems.end(), all);
    m_uiVazozizur.sendList(ListMessage::listAdd, data::AppBoxItem::listType, newItems.begin(), newItems.end(), all);
    m_uiVazozizur.sendList(ListMessage::listRemove, data::AppBox::listType, removedBoxes.begin(), removedBoxes.end(),
                           all);
    requestMissingAppIcons(*this, m_db, addedBoxes, sender);
}

void QmtVazozizur::prv_receiveAppBoxItemIconRequest(orv::orv_im::AppBoxItemIconRequest const& message,
                                                    std::string const& senderPin) {
    namespace im = orv::orv_im;
    if (!isContactPin(m_db, senderPin, "AppBoxItemIconRequest")) return;
    auto const pcid = static_cast<std::int64_t>(message.pcid());
    std::vector<std::unique_ptr<im::AppBoxItemIcon>> icons;
    for (std::uint32_t const id : message.externalIconIds()) {
        try {
            data::AppBoxItemIcon const icon = data::AppBoxItemIcon::load(m_db, pcid, static_cast<std::int32_t>(id));
            if (!icon.data) {
                ORV_LOG(7) << st_className << ": Received " << message
                           << ": No icon data available iconExternalId=" << id;
                continue;
            }
            icons.push_back(std::make_unique<im::AppBoxItemIcon>(id, *icon.data));
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << st_className << ": Received " << message << ": Error loading icon iconExternalId=" << id
                       << ": " << e.what();
        }
    }
    if (icons.empty()) return;
    try {
        sendToContact(im::AppBoxItemIconResponse(message.pcid(), std::move(icons)), addressOfPin(senderPin), false,
                      true, Dequeue());
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to send AppBoxItemIconResponse: " << e.what();
    }
}

void QmtVazozizur::prv_receiveAppBoxItemIconResponse(orv::orv_im::AppBoxItemIconResponse const& message,
                                                     std::string const&) {
    auto const pcid = static_cast<std::int64_t>(message.pcid());
    for (auto const& received : message.icons()) {
        auto const externalId = static_cast<std::int32_t>(received->externalId());
        try {
            data::AppBoxItemIcon icon = data::AppBoxItemIcon::load(m_db, pcid, externalId);
            std::string const hash = data::files::hashName(received->imageData());
            if (icon.hash && *icon.hash == hash) {
                ORV_LOG(7) << st_className
                           << ": Received AppBoxItemIconResponse containing icon already in database: pcid=" << pcid
                           << ", externalId=" << externalId << "; continuing";
                continue;
            }
            if (!icon.update(received->imageData(), hash)) {
                ORV_LOG(2) << st_className
                           << ": Received AppBoxItemIconResponse and could not save icon in database: pcid=" << pcid
                           << ", externalId=" << externalId << "; continuing";
                continue;
            }
            data::AppBoxItem::List items;
            if (data::AppBoxItem::loadAllByIcon(m_db, icon.iconId, items)) {
                m_uiVazozizur.sendList(ListMessage::listChange, data::AppBoxItem::listType, items.begin(), items.end(),
                                       protocol::SendArgs());
            }
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << st_className
                       << ": Received AppBoxItemIconResponse: Unable to retrieve/save icon: pcid=" << pcid
                       << ", externalId=" << externalId << ": " << e.what() << "; continuing";
        }
    }
}

void QmtVazozizur::prv_receiveAppIconRequest(orv::orv_im::AppIconRequest const& message, std::string const& senderPin) {
    namespace im = orv::orv_im;
    if (!isContactPin(m_db, senderPin, "AppIconRequest")) return;
    std::vector<std::unique_ptr<im::AppIcon>> icons;
    for (std::uint64_t const pcid : message.pcids()) {
        try {
            data::App const app(m_db, static_cast<std::int64_t>(pcid));
            data::AppIcon const icon(m_db, app.appId);
            icons.push_back(std::make_unique<im::AppIcon>(pcid, icon.data));
        } catch (data::not_found const&) {
            ORV_LOG(4) << st_className << ": Received AppIconRequest from " << senderPin
                       << ": AppIcon for pcid=" << pcid << " not found; ignoring";
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Received AppIconRequest from " << senderPin
                       << ": Unable to retrieve AppIcon for pcid=" << pcid << ": " << e.what() << "; ignoring";
        }
    }
    if (icons.empty()) return;
    try {
        sendSubMessage(im::AppIconResponse(std::move(icons)), addressOfPin(senderPin));
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to send AppIconResponse to " << senderPin << ": " << e.what();
    }
}

void QmtVazozizur::prv_receiveAppIconResponse(orv::orv_im::AppIconResponse const& message,
                                              std::string const& senderPin) {
    for (auto const& received : message.icons()) {
        auto const pcid = static_cast<std::int64_t>(received->pcid());
        try {
            data::App const app(m_db, pcid);
            std::string const hash = data::files::hashName(received->imageData());
            if (app.iconHash && *app.iconHash == hash) {
                ORV_LOG(7) << st_className << ": Received AppIconResponse from " << senderPin
                           << ": Already had same icon in database for pcid=" << pcid << " with hash=" << hash
                           << "; ignoring";
                continue;
            }
            data::AppIcon const stored(m_db, app.appId, received->imageData(), hash);
            data::App::Update update(pcid);
            update.iconHash = hash;
            m_uiVazozizur.sendList(ListMessage::listChange, data::App::Update::listType, &update, &update + 1,
                                   protocol::SendArgs());
        } catch (data::not_found const&) {
            ORV_LOG(4) << st_className << ": Received AppIconResponse from " << senderPin
                       << ": Unable to save icon because App for pcid=" << pcid << " not found; ignoring";
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Received AppIconResponse from " << senderPin
                       << ": Unable to insert icon for pcid=" << pcid << ": " << e.what();
        }
    }
}

}  // namespace pav::core
