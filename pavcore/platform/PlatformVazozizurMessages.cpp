// What contacts' vazozizurs tell each other about applications: which ones each user has, the
// invitations to download one and their failure notices; and the invitations the user sends.
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactApp.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/files.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "protocol/orv_im/AppIconRequest.h"
#include "protocol/orv_im/ConnectionManageBlob.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/PlatformStateFlags.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/PluginState.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

#include <ostream>
#include <sstream>

namespace pav::platform {

namespace {

namespace im = orv::orv_im;
using Flags = im::PlatformStateFlags;

char const* const className = "pav::platform::PlatformVazozizur";
std::uint32_t const downloadInviteFailed = 515;
std::uint32_t const joinInviteRefused = 516;

struct FlagName {
    std::uint32_t flag;
    char const* name;
};
FlagName const st_flagNames[] = {
    {Flags::RequestPluginState, "RequestPluginState"},
    {Flags::RefreshPluginState, "RefreshPluginState"},
    {Flags::RequestBlockState, "RequestBlockState"},
    {Flags::RequestUnblockState, "RequestUnblockState"},
    {Flags::RequestPlatformEnableState, "RequestPlatformEnableState"},
    {Flags::RequestPlatformDisableState, "RequestPlatformDisableState"},
};

// "RequestNone", or the names of the set bits joined by "|".
std::string printFlags(std::uint32_t flags) {
    if (flags == 0) return "RequestNone";
    std::string text;
    for (FlagName const& entry : st_flagNames) {
        if (!(flags & entry.flag)) continue;
        if (!text.empty()) text += "|";
        text += entry.name;
    }
    return text.empty() ? std::to_string(flags) : text;
}

std::string printType(im::ConnectionManageType::type type) {
    std::ostringstream out;
    out << type;
    return out.str();
}

template <typename Element>
void sendToUi(core::UiVazozizur& ui, protocol::ListMessage::type kind, std::string const& listType,
              Element const& element) {
    ui.sendList(kind, listType, &element, &element + 1, protocol::SendArgs());
}

}  // namespace

// The download page is the operator's; this reserved address stands in until one is given.
char const* const PlatformVazozizur::downloadPage = "https://pav.example.com/download";

void PlatformVazozizur::receivePlatformNotification(im::PlatformNotification const& message, data::User const& sender) {
    if (!sender.regId()) {
        ORV_LOG(4) << className << ": Unable to handle PlatformNotification from " << sender
                   << "; contact not registered";
        return;
    }
    if (!sender.contactId()) {
        // Only contacts tell which applications they have.
        ORV_LOG(4) << className << ": Unable to handle PlatformNotification from " << sender << "; not a contact";
        return;
    }
    if (message.wmidEcoId()) {
        try {
            // An ecoId is never taken from another user on a peer's word.
            bool heldByOther = false;
            try {
                data::User::Fields fields;
                fields.wmidEcoId = *message.wmidEcoId();
                data::User const owner(m_db, fields, data::User::Match{false, false});
                heldByOther = owner.id() != sender.id();
            } catch (data::not_found const&) {
            }
            if (heldByOther) throw std::runtime_error("the ecoId belongs to another user");
            data::User user(m_db, sender.id());
            data::CollateralChanges changes;
            user.assignWmidEcoIdIdent(*message.wmidEcoId(), changes);
            if (user.changes() & data::User::Change::WmidEcoId) {
                data::User::FieldsUpdate const update(user);
                sendToUi(m_uiVazozizur, protocol::ListMessage::listChange, data::User::FieldsUpdate::listType, update);
            }
            m_uiVazozizur.sendCollateralChanges(changes);
        } catch (std::exception const& e) {
            ORV_LOG(4) << className << ": Error while handling PlatformNotification from " << sender
                       << ": Failed to assign WMID ecoId; ignoring failure";
        }
    }
    std::uint32_t const flags = message.platformState();
    ORV_LOG(6) << className << ": Handling PlatformNotification from " << sender << " with flags=" << printFlags(flags);

    data::Contact::Update update(m_db, sender);
    bool sendBack = false;
    bool refresh = false;
    if (flags != 0) {
        if (flags & Flags::RequestPlatformDisableState) update.isPlatformEnabled = false;
        if (flags & Flags::RequestPluginState) {
            update.isPlatformEnabled = true;
            sendBack = true;
        }
        if (flags & Flags::RefreshPluginState) refresh = true;
        if (flags & Flags::RequestBlockState) update.isUserBlocked = true;
        if (flags & Flags::RequestUnblockState) update.isUserBlocked = false;
        if (flags & Flags::RequestPlatformEnableState) update.isPlatformEnabled = true;
    }
    std::vector<std::unique_ptr<im::PluginState>> const& states = message.pluginState();
    if (!states.empty() && states.front()->pluginInfo() && states.front()->pluginInfo()->platformVersion())
        update.platformVersion = static_cast<std::int32_t>(*states.front()->pluginInfo()->platformVersion());
    bool applied = false;
    try {
        applied = data::Contact::applyUpdate(m_db, update);
    } catch (orv::db::db_error const&) {
        applied = false;
    }
    if (!applied) {
        ORV_LOG(2) << className << ": Unable to handle PlatformNotification from " << sender
                   << "; Cannot update the Contact";
        return;
    }

    if (flags == 0 || refresh) {
        std::int64_t const contactId = *sender.contactId();
        std::string const failure = std::string(": Error while handling PlatformNotification from ");
        bool changed = false;
        if (refresh) {
            ORV_LOG(6) << className << ": PlatformNotification refresh requested from " << sender
                       << ": Removing existing ContactApps before writing full list";
            std::vector<std::int64_t> pcids;
            data::CollateralChanges changes;
            std::vector<data::RemovedUri> boxes;
            std::vector<data::RemovedUri> items;
            if (!data::ContactApp::remove(m_db, contactId, pcids, boxes, items)) {
                ORV_LOG(2) << className << ": Unable to handle PlatformNotification from " << sender
                           << "; failed to remove existing ContactApps";
                return;
            }
            for (std::int64_t const pcid : pcids) prv_sendPlatformContactRemove(sender.uri(), pcid);
            for (auto& box : boxes) changes.removedAppBoxes.push_back(std::make_unique<data::RemovedUri>(box));
            for (auto& item : items) changes.removedAppBoxItems.push_back(std::make_unique<data::RemovedUri>(item));
            m_uiVazozizur.sendCollateralChanges(changes);
            changed = true;
        }
        for (auto const& state : states) {
            im::PluginInfo const* const info = state->pluginInfo().get();
            bool const installed = state->state() == 1;
            std::string missing;
            if (!info) {
                missing = " pluginInfo";
            } else if (installed) {
                if (!info->ppid()) missing += " ppId";
                if (!info->appVersion()) missing += " appVersion";
                if (!info->appName()) missing += " appName";
            }
            if (!missing.empty()) {
                ORV_LOG(4) << className << failure << sender << "; missing required fields:" << missing
                           << "; skipping invalid PluginInfo";
                continue;
            }
            std::int64_t const pcid = info->pcid();
            if (installed) {
                std::string handle;
                if (!data::files::generateHandle(pcid, *sender.regId(), handle)) {
                    ORV_LOG(2) << className << failure << sender
                               << ": Could not generate handle for app with pcid=" << pcid << "; skipping";
                    continue;
                }
                boost::optional<data::App> created;
                try {
                    orv::db::Transaction transaction(m_db.m_database);
                    if (!data::App::exists(m_db, pcid)) {
                        created.emplace(m_db, pcid, info->appName().value_or(""), info->appVendor().value_or(""), false,
                                        info->bazaarlyId());
                    }
                    std::string ppid;
                    if (!orv::string::base64::encode(ppid, *info->ppid())) {
                        ORV_LOG(2) << className << failure << sender
                                   << ": Unable to encode ppid for app with pcid=" << pcid << "; skipping";
                        continue;
                    }
                    data::ContactApp const app(m_db, contactId, pcid, info->appVersion().value_or(""), ppid, handle);
                    transaction.commit();
                } catch (orv::db::db_error const& e) {
                    ORV_LOG(2) << className << failure << sender << ": Unable to store ContactApp with pcid=" << pcid
                               << ": " << e.what() << "; skipping";
                    continue;
                }
                if (created) sendToUi(m_uiVazozizur, protocol::ListMessage::listAdd, data::App::listType, *created);
                prv_sendPlatformContactAdd(sender, pcid);
                changed = true;
            } else {
                std::vector<std::int64_t> pcids;
                std::vector<data::RemovedUri> boxes;
                std::vector<data::RemovedUri> items;
                if (!data::ContactApp::remove(m_db, contactId, pcids, boxes, items, pcid)) {
                    ORV_LOG(2) << className << failure << sender << ": Unable to remove ContactApp with pcid=" << pcid
                               << "; skipping";
                    continue;
                }
                for (std::int64_t const removed : pcids) prv_sendPlatformContactRemove(sender.uri(), removed);
                try {
                    data::App::removeUnusedApps(m_db);
                } catch (orv::db::db_error const& e) {
                    ORV_LOG(4) << className << failure << sender << ": Unable to remove unused Apps: " << e.what();
                }
                data::CollateralChanges changes;
                for (auto& box : boxes) changes.removedAppBoxes.push_back(std::make_unique<data::RemovedUri>(box));
                for (auto& item : items) changes.removedAppBoxItems.push_back(std::make_unique<data::RemovedUri>(item));
                m_uiVazozizur.sendCollateralChanges(changes);
                changed = true;
            }
        }
        if (changed) {
            data::ContactApp::List apps;
            if (!data::ContactApp::loadAll(m_db, apps, contactId, boost::none)) {
                ORV_LOG(5) << className << failure << sender
                           << "; failed to notify the UI of the contact's updated ContactApps; ignoring";
            } else {
                data::Contact::AppsUpdate update;
                update.uri = sender.uri();
                for (auto const& app : apps) update.installedApps.emplace_back(data::Uri::Type::Application, app->pcid);
                sendToUi(m_uiVazozizur, protocol::ListMessage::listChange, data::Contact::AppsUpdate::listType, update);
            }
        }
    }
    if (sendBack) m_qmtVazozizur.sendProfileApps(sender.address(), 0);
}

void PlatformVazozizur::receiveConnectionManageBlob(im::ConnectionManageBlob const& message, data::User const& sender) {
    if (!sender.contactId()) {
        // Only contacts invite: anyone else is not heard.
        ORV_LOG(4) << className << ": Can't process ConnectionManageBlob type=" << printType(message.type()) << " from "
                   << sender << "; not a contact";
        return;
    }
    im::PluginInfo const* const info = message.pluginInfo().get();
    switch (message.type()) {
    case im::ConnectionManageType::DownloadInvite: {
        if (!info) {
            ORV_LOG(4) << className << ": Can't process ConnectionManageBlob type=" << printType(message.type())
                       << " from " << sender << "; due to missing required fields:"
                       << " pluginInfo";
            return;
        }
        std::ostringstream head;
        head << ": Unable to accept download invitation in ConnectionManageBlob for application pcid=" << info->pcid()
             << " from " << sender;
        try {
            if (data::ProfileApp::exists(m_db, info->pcid(), boost::none)) {
                ORV_LOG(5) << className << head.str() << "; user already has application installed";
                m_qmtVazozizur.sendProfileApps(sender.address(), 0);
                return;
            }
            if (data::Contact(m_db, sender).isBlockedByUser) {
                ORV_LOG(5) << className << head.str() << "; user is ignoring platform messages from this contact";
                return;
            }
            prv_acceptDownloadInvitation(*info, sender);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << className << head.str() << ": " << e.what();
        }
        return;
    }
    case im::ConnectionManageType::InviteFailed:
        if (info && message.reasonCode() && *message.reasonCode() == downloadInviteFailed) {
            ORV_LOG(6) << className << ": Ignoring download invitation failure in ConnectionManageBlob for application "
                       << "pcid=" << info->pcid() << " from " << sender;
            return;
        }
        break;
    case im::ConnectionManageType::JoinInvite:
        if (!info || !message.invitationId() || !message.legacyLinkId()) return;
        ORV_LOG(4) << className << ": Refusing to accept connection invitation in ConnectionManageBlob for application "
                   << "pcid=" << info->pcid() << " from " << sender << "; feature is not supported";
        try {
            im::ConnectionManageBlob const refusal(im::ConnectionManageType::InviteFailed, boost::none,
                                                   message.invitationId(), message.legacyLinkId(), joinInviteRefused,
                                                   std::make_unique<im::PluginInfo>(info->pcid(), info->appInstId()));
            m_qmtVazozizur.sendToContacts(refusal, {sender.address()}, false, true, core::QmtVazozizur::Dequeue());
        } catch (im::invalid_message const& e) {
            ORV_LOG(2) << className << ": Can't send ConnectionManageBlob: " << e.what();
        }
        return;
    default: break;
    }
    ORV_LOG(4) << className << ": Can't process ConnectionManageBlob type=" << printType(message.type()) << " from "
               << sender << "; message type not supported";
}

void PlatformVazozizur::prv_acceptDownloadInvitation(im::PluginInfo const& info, data::User const& sender) {
    std::int64_t const pcid = info.pcid();
    std::ostringstream head;
    head << ": Unable to accept download invitation for application pcid=" << pcid << " from " << sender;
    if (!info.appName()) {
        ORV_LOG(4) << className << head.str() << "; application name was not provided";
        return;
    }
    try {
        if (data::App::ignoredForDownloadInvitations(m_db, pcid)) {
            ORV_LOG(5) << className << head.str() << "; user is ignoring invitations for this application";
            return;
        }
        boost::optional<data::App> created;
        boost::optional<data::App::Update> vendor;
        boost::optional<data::DownloadInvitation> invitation;
        bool flagSet = false;
        {
            orv::db::Transaction transaction(m_db.m_database);
            if (data::App::exists(m_db, pcid)) {
                data::App const app(m_db, pcid);
                if (app.vendor.empty() && info.appVendor() && !info.appVendor()->empty()) {
                    data::App::Update update(pcid);
                    update.vendor = *info.appVendor();
                    if (data::App::update(m_db, update))
                        vendor = update;
                    else
                        ORV_LOG(4) << className
                                   << ": Failed to update existing App entry using the information provided in the "
                                      "download invitation for application pcid="
                                   << pcid << " from " << sender << "; ignoring";
                }
            } else {
                created.emplace(m_db, pcid, *info.appName(), info.appVendor().value_or(""), false, info.bazaarlyId());
            }
            std::int64_t const contactId = *sender.contactId();
            if (!data::DownloadInvitation::findId(m_db, contactId, pcid, true)) {
                invitation = data::DownloadInvitation::create(m_db, contactId, pcid, true);
                if (!m_profile.hasNewInvite && data::DownloadInvitation::loadNewInviteCount(m_db) != 0) {
                    data::Profile::EventFlags flags;
                    flags.hasNewInvite = true;
                    if (!m_profile.updateEventFlags(flags)) return;
                    flagSet = true;
                }
            }
            transaction.commit();
        }
        if (created) sendToUi(m_uiVazozizur, protocol::ListMessage::listAdd, data::App::listType, *created);
        if (vendor) sendToUi(m_uiVazozizur, protocol::ListMessage::listChange, data::App::Update::listType, *vendor);
        if (!invitation) {
            ORV_LOG(4) << className << ": Ignoring duplicate download invitation for application pcid=" << pcid
                       << " from " << sender;
            return;
        }
        sendToUi(m_uiVazozizur, protocol::ListMessage::listAdd, data::DownloadInvitation::listType, *invitation);
        if (!data::App(m_db, pcid).iconHash) {
            try {
                m_qmtVazozizur.sendSubMessage(im::AppIconRequest(std::vector<std::int64_t>{pcid}), sender.address());
            } catch (im::invalid_message const& e) {
                ORV_LOG(2) << className << ": Unable to send AppIconRequest: " << e.what();
            }
        }
        if (flagSet) m_uiVazozizur.sendBoolGlobal("hasNewInvite", true);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << head.str() << ": " << e.what();
    }
}

bool PlatformVazozizur::sendDownloadInvite(data::ProfileApp const& app, std::vector<im::Address> const& recipients) {
    try {
        auto info = std::make_unique<im::PluginInfo>(app.pcid, app.appInstanceId, app.bazaarlyId, app.appVersion,
                                                     app.name, app.vendor);
        im::ConnectionManageBlob const invite(im::ConnectionManageType::DownloadInvite, boost::none, boost::none,
                                              boost::none, boost::none, std::move(info));
        core::QmtVazozizur::SendResult::type const result =
            m_qmtVazozizur.sendToContacts(invite, recipients, false, true, core::QmtVazozizur::Dequeue()).first;
        return result == core::QmtVazozizur::SendResult::Sent || result == core::QmtVazozizur::SendResult::Queued;
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << className << ": Can't send ConnectionManageBlob: " << e.what();
        return false;
    }
}

void PlatformVazozizur::sendDownloadInvitationText(data::ProfileApp const& app, data::Contact const& contact) {
    std::string const text = "Download invitation:\n" + m_profile.displayName + " would like you to download " +
                             app.name + ".\n" + "-----------------------\n" +
                             "A new version of PAV is needed before you can accept " +
                             "this invitation. You can download the latest version of PAV at: " + downloadPage;
    boost::optional<data::Conversation> conversation;
    boost::optional<data::TextMessage> message;
    core::ConversationManager::Participants participants;
    {
        // The pending invitation and its text are stored together.
        orv::db::OwnTransaction transaction(m_db.m_database);
        data::DownloadInvitation::create(m_db, contact.id, app.pcid, false);
        std::unique_ptr<data::Participant> remote;
        conversation.emplace(data::Conversation::openOneToOne(
            m_db, contact.user(), data::Conversation::ChatType::Contact, boost::none, &remote));
        participants.push_back(std::move(remote));
        data::Participant const local = data::Participant::addLocalUser(m_db, *conversation);
        message.emplace(m_db, *conversation, local, false, data::TextMessage::Type::Text, text, m_idGenerator.next());
        transaction.commit();
    }
    {
        orv::db::OwnTransaction transaction(m_db.m_database);
        m_conversationManager.sendStoredMessage(*conversation, participants, *message);
        transaction.commit();
    }
    m_conversationManager.processCollateralChanges(*conversation, *message, true);
}

}  // namespace pav::platform
