// The UI's summary state: the recent-updates feed, the new-item flags behind its badges and the
// named globals it asks for.
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Category.h"
#include "pavcore/core/data/Channel.h"
#include "pavcore/core/data/ChannelOwnerProfile.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/StatusMessageId.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";
}

// One new-item flag: where it lives, what counts its unread items, and how the UI sees it.
struct UiVazozizur::EventFlag {
    bool data::Profile::*flag;
    boost::optional<bool> data::Profile::EventFlags::*update;
    std::uint64_t (*count)(db::MasterDb&);
    char const* global;
    bool (*value)(data::Profile const&);
    char const* clearing;
    char const* failure;
};

namespace {
std::uint64_t newInvites(db::MasterDb& database) {
    return static_cast<std::uint64_t>(data::DownloadInvitation::loadNewInviteCount(database));
}
std::uint64_t newUpdates(db::MasterDb& database) {
    return static_cast<std::uint64_t>(data::RecentUpdate::newUpdateCount(database));
}
bool channelUpdate(data::Profile const& profile) { return profile.hasNewPushedChannel || profile.hasNewChannelPost; }

}  // namespace

void UiVazozizur::sendRecentUpdate(boost::optional<std::int64_t> const& contactId, data::RecentUpdate::Type::type type,
                                   boost::optional<std::string> const& oldData,
                                   boost::optional<std::string> const& newData,
                                   boost::optional<std::int64_t> const& appId, std::uint32_t timestamp) {
    if (m_recentUpdatesSuppressed) {
        ORV_LOG(7) << st_className << ": RecentUpdate will not be sent for contactId=" << contactId.value_or(0)
                   << " because updates are suppressed";
        return;
    }
    if (contactId && data::Contact::loadBlockRecentUpdates(*m_database, *contactId)) {
        ORV_LOG(5) << st_className << ": RecentUpdate will not be sent for contactId=" << *contactId
                   << " because updates are blocked";
        return;
    }
    data::RecentUpdate const update =
        data::RecentUpdate::create(*m_database, contactId, type, oldData, newData, appId, timestamp);
    sendList(protocol::ListMessage::listAdd, data::RecentUpdate::listType, &update, &update + 1, protocol::SendArgs());
    if (contactId && !m_profile->hasNewUpdate) {
        data::Profile::EventFlags flags;
        flags.hasNewUpdate = true;
        m_profile->updateEventFlags(flags);
        sendBoolGlobal("hasNewUpdate", m_profile->hasNewUpdate);
    }
}

void UiVazozizur::prv_updateEventFlag(EventFlag const& flag) {
    if (!(m_profile->*flag.flag)) return;
    try {
        if (flag.count(*m_database) != 0) return;
        ORV_LOG(6) << st_className << flag.clearing;
        data::Profile::EventFlags flags;
        flags.*flag.update = false;
        if (!m_profile->updateEventFlags(flags)) return;
        sendBoolGlobal(flag.global, flag.value(*m_profile));
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << flag.failure << e.what();
    }
}

void UiVazozizur::updateHasNewInvite() {
    static EventFlag const flag{&data::Profile::hasNewInvite,
                                &data::Profile::EventFlags::hasNewInvite,
                                &newInvites,
                                "hasNewInvite",
                                [](data::Profile const& p) { return p.hasNewInvite; },
                                ": There are no new incoming unread invitations; updating profile's global "
                                "hasNewInvite to false",
                                ": Failed to get the new invite count; global hasNewInvite flag will not be changed: "};
    prv_updateEventFlag(flag);
}

void UiVazozizur::updateHasNewMessage() {
    static EventFlag const flag{
        &data::Profile::hasNewMessage,
        &data::Profile::EventFlags::hasNewMessage,
        &data::TextMessage::newMessageCount,
        "hasNewMessage",
        [](data::Profile const& p) { return p.hasNewMessage; },
        ": There are no unread incoming messages; updating profile's global hasNewMessage to false",
        ": Unable to lookup the number of unread messages from DB; leaving global hasNewMessage flag alone"};
    prv_updateEventFlag(flag);
}

void UiVazozizur::updateHasNewUpdate() {
    static EventFlag const flag{
        &data::Profile::hasNewUpdate,
        &data::Profile::EventFlags::hasNewUpdate,
        &newUpdates,
        "hasNewUpdate",
        [](data::Profile const& p) { return p.hasNewUpdate; },
        ": There are no unread recent updates; updating profile's global hasNewUpdate to false",
        ": Unable to lookup the number of unread updates from DB; leaving global hasNewUpdate flag alone"};
    prv_updateEventFlag(flag);
}

void UiVazozizur::updateHasNewChannelPost() {
    static EventFlag const flag{
        &data::Profile::hasNewChannelPost,
        &data::Profile::EventFlags::hasNewChannelPost,
        &data::Channel::unreadChannelCount,
        "hasNewChannelUpdate",
        &channelUpdate,
        ": No channel has new post right now; updating profile's hasNewChannelPost to false",
        ": Unable to lookup the number of unread channels from DB; leaving profile's hasNewChannelPost flag alone"};
    prv_updateEventFlag(flag);
}

void UiVazozizur::updateHasNewPushedChannel() {
    static EventFlag const flag{&data::Profile::hasNewPushedChannel,
                                &data::Profile::EventFlags::hasNewPushedChannel,
                                &data::Channel::unreadPushedChannelCount,
                                "hasNewChannelUpdate",
                                &channelUpdate,
                                ": All the newly pushed channels were acknowledged; updating profile's "
                                "hasNewPushedChannel to false",
                                ": Unable to lookup the number of unread pushed channels from DB; leaving profile's "
                                "hasNewPushedChannel flag alone"};
    prv_updateEventFlag(flag);
}

void UiVazozizur::prv_handleMarkRecentUpdatesRead(std::int64_t id) {
    std::vector<std::int64_t> ids;
    if (!data::RecentUpdate::markRead(*m_database, id, ids) || ids.empty()) return;
    sendList<data::RecentUpdate::ReadRecentUpdate>(protocol::ListMessage::listChange,
                                                   data::RecentUpdate::ReadRecentUpdate::listType, ids.begin(),
                                                   ids.end(), protocol::SendArgs());
}

void UiVazozizur::prv_handleClearRecentUpdates(std::int64_t id) {
    if (!data::RecentUpdate::removeUpTo(*m_database, id)) return;
    // Every client gets the whole remaining feed.
    prv_listAllRecentUpdates(data::ListContext(*m_database, boost::none, std::string(), boost::none));
}

void UiVazozizur::prv_listAllRecentUpdates(data::ListContext const& context) {
    data::RecentUpdate::List updates;
    if (!data::RecentUpdate::loadAll(context, updates)) return;
    protocol::SendArgs args;
    args.clientId = context.clientId;
    args.id = context.listId;
    sendList(protocol::ListMessage::listAll, data::RecentUpdate::listType, updates.begin(), updates.end(), args);
}

bool UiVazozizur::prv_renderGlobal(std::string const& name, std::string& element) {
    data::Profile const& profile = *m_profile;
    struct BoolGlobal {
        char const* name;
        bool value;
    } const bools[] = {
        {"nowPlayingMessageEnabled", profile.showWhatImListeningTo},
        {"keepChatHistory", profile.keepChatHistory},
        {"hasNewInvite", profile.hasNewInvite},
        {"hasNewMessage", profile.hasNewMessage},
        {"hasNewUpdate", profile.hasNewUpdate},
        {"hasNewChannelUpdate", channelUpdate(profile)},
    };
    for (BoolGlobal const& global : bools) {
        if (name != global.name) continue;
        protocol::writeBoolGlobal(name, global.value, element);
        return true;
    }
    auto const writeObject = [&](auto const& record) {
        orv::json::Object object(element);
        record.writeJson(object);
    };
    if (name == data::Profile::globalName) {
        writeObject(profile);
    } else if (name == data::Profile::WmidState::globalName) {
        writeObject(data::Profile::WmidState(profile, false));
    } else if (name == data::Profile::GlobalSetupState::globalName) {
        writeObject(data::Profile::GlobalSetupState(profile));
    } else if (name == "localPin") {
        protocol::writeStringGlobal(name, profile.pin == orv::pin::Pin::m_zero ? std::string() : profile.pin.text(),
                                    element);
    } else if (name == data::StatusMessageId::globalName) {
        orv::json::Object object(element);
        data::StatusMessageId::writeJson(profile.statusId, object);
    } else if (name == "defaultCategory") {
        try {
            protocol::writeInt64Global(name, data::Category::loadDefault(*m_database).id, element);
        } catch (orv::db::db_error const& e) {
            // The registration makes the default category: a UI may ask before the phone has one.
            if (dynamic_cast<data::not_found const*>(&e) && profile.setupState() != data::SetupState::Success) {
                ORV_LOG(5) << st_className << ": No default category before the setup is complete; "
                           << "leaving out global defaultCategory";
                return false;
            }
            ORV_LOG(2) << st_className << ": Unable to lookup defaultCategory global: " << e.what()
                       << "; ignoring request for global defaultCategory";
            return false;
        }
    } else if (name == data::ChannelOwnerProfile::globalName) {
        try {
            data::ChannelOwnerProfile const owner(*m_database);
            std::string array;
            {
                orv::json::Array globals(array);
                owner.writeJson(globals);
            }
            element.append(array, 1, array.size() - 2);
        } catch (data::not_found const& e) {
            ORV_LOG(4) << st_className << ": Unable to lookup channel owner profile from DB: " << e.what()
                       << "; ignoring request";
            return false;
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Unable to lookup channel owner profile DB: " << e.what()
                       << "; ignoring request";
            return false;
        }
    } else if (name == "maxFileTransfers" && m_fileTransferManager) {
        protocol::writeNumberGlobal(name, m_fileTransferManager->maxConcurrentTransfers(), element);
    } else {
        ORV_LOG(2) << st_className << ": Ignoring " << name << " for type=\"global\"";
        return false;
    }
    return true;
}

void UiVazozizur::prv_handleGlobalElements(protocol::SendArgs const& args, orv::json::parser::Array const& elements) {
    std::vector<std::string> rendered;
    for (auto const& element : elements) {
        std::string const& name = element.asObject().get("name").asString();
        std::string text;
        if (prv_renderGlobal(name, text)) rendered.push_back(text);
    }
    sendList(protocol::ListMessage::listElements, "global", rendered.begin(), rendered.end(), args);
}

}  // namespace pav::core
