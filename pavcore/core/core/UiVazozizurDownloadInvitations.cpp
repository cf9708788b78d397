// Application download invitations (accept, decline) and the download contact picker that an
// application asks the user to fill in.
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/PlatformIgnoredUser.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Savepoint.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <functional>
#include <stdexcept>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";

using orv::json::parser::Object;
using orv::json::parser::Scalar;
using orv::json::parser::Value;

PlatformReceiver& platformOf(PlatformReceiver* platform) {
    if (!platform) throw std::runtime_error("no application platform for download requests");
    return *platform;
}

// An optional member that, when present, must be true or false.
bool flagSet(Object const& request, char const* key) {
    auto const member = request.find(key);
    if (member == request.end()) return false;
    return member->value->asScalar().asBool();
}
}  // namespace

void UiVazozizur::prv_handleTpaDownloadAccept(Object const& request) {
    try {
        data::Uri const uri(request, "id", data::Uri::Type::DownloadInvitation);
        data::DownloadInvitation const invitation = data::DownloadInvitation::load(*m_database, uri.intValue());
        std::int64_t const pcid = invitation.pcid;
        bool installed = false;
        std::function<void(bool)> done =
            std::bind(&UiVazozizur::prv_handleTpaDownloadLaunchResult, this, std::placeholders::_1, pcid);
        // Launched directly, the application keeps its invitations; opened in the store, they go once
        // the store is up.
        if (platformOf(m_platform).launchApplication(pcid, installed, std::move(done))) return;
        prv_removeDownloadInvitations(pcid);
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << st_className << ": Unable to accept download invitation: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to accept download invitation: " << e.what();
    }
}

void UiVazozizur::prv_handleTpaDownloadLaunchResult(bool launched, std::int64_t pcid) {
    if (!launched) {
        ORV_LOG(2) << st_className << ": Unable to launch Bazaarly with PCID=" << pcid;
        return;
    }
    prv_removeDownloadInvitations(pcid);
}

void UiVazozizur::prv_handleTpaDownloadDecline(Object const& request) {
    std::vector<data::RemovedUri> removed;
    boost::optional<data::App::Update> appChange;
    boost::optional<data::PlatformIgnoredUser> blocked;
    boost::optional<data::User> inviter;
    try {
        data::Uri const uri(request, "id", data::Uri::Type::DownloadInvitation);
        data::DownloadInvitation const invitation = data::DownloadInvitation::load(*m_database, uri.intValue());
        inviter.emplace(*m_database, invitation.userId);
        bool const ignoreApplication = flagSet(request, "ignoreApplication");
        bool const ignoreContact = flagSet(request, "ignoreContact");
        orv::db::Savepoint savepoint(m_database->m_database, "downloadDecline");
        if (!data::DownloadInvitation::remove(*m_database, invitation.pcid, removed)) {
            ORV_LOG(2) << st_className << ": Unable to decline " << invitation << "; failed to remove invitation";
            return;
        }
        if (ignoreApplication) {
            appChange.emplace(invitation.pcid);
            appChange->isDownloadInvitationIgnored = true;
            if (!data::App::update(*m_database, *appChange)) {
                ORV_LOG(2) << st_className << ": Unable to decline " << invitation
                           << "; failed to set IgnoredForDownload for this application";
                return;
            }
        }
        if (ignoreContact) blocked.emplace(*m_database, invitation.userId);
        savepoint.release();
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << st_className << ": Unable to decline download invitation: " << e.what();
        return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to decline download invitation: " << e.what();
        return;
    }
    protocol::SendArgs const everyone;
    sendList(protocol::ListMessage::listRemove, data::DownloadInvitation::listType, removed.begin(), removed.end(),
             everyone);
    if (appChange)
        sendList(protocol::ListMessage::listChange, data::App::Update::listType, &*appChange, &*appChange + 1,
                 everyone);
    if (!blocked) return;
    sendList(protocol::ListMessage::listAdd, data::PlatformIgnoredUser::listType, &*blocked, &*blocked + 1, everyone);
    // The inviting contact learns that this user blocks it for applications.
    std::vector<orv::orv_im::Address> const recipients{inviter->address()};
    if (m_link) {
        prv_afterCommit(
            [this, recipients] { m_link->sendPlatformNotification({}, recipients, 4, boost::none, false); });
    } else if (m_links.sendPlatformNotification) {
        prv_afterCommit([this, recipients] { m_links.sendPlatformNotification(recipients, 4); });
    }
}

void UiVazozizur::prv_handleRequestPicker(std::string const& clientId, Object const& request) {
    std::string const& tpaUri = request.get("tpaUri").asString();
    Object const& payload = request.get("payload").asObject();
    bool success = false;
    try {
        std::int64_t const pcid = data::Uri(tpaUri, data::Uri::Type::Application).pcid();
        if (payload.find("DownloadContactPicker") == payload.end()) {
            std::string text;
            payload.write(text);
            ORV_LOG(4) << st_className
                       << ": Unable to handle requestPicker with invalid request type; payload: " << text;
        } else {
            success = platformOf(m_platform).downloadPickerRequested(pcid);
        }
    } catch (data::invalid_uri const& e) {
        ORV_LOG(4) << st_className << ": Unable to handle requestPicker: " << e.what();
    }
    prv_sendRequestPickerResponse(clientId, tpaUri, success, success, success);
}

void UiVazozizur::prv_sendRequestPickerResponse(std::string const& clientId, std::string const& tpaUri, bool success,
                                                bool multiselect, bool invert) {
    std::string text;
    {
        orv::json::Object message(text);
        orv::json::Object response = message.beginObject("requestPickerResponse");
        response.addBool("success", success);
        response.addString("tpaUri", tpaUri);
        if (success) {
            orv::json::Object criteria = response.beginObject("filteringCriteria");
            if (multiselect) criteria.addBool("multiselect", true);
            if (invert) criteria.addBool("invert", true);
            criteria.addBool("removeBlockedContacts", true);
        }
    }
    sendTo(text, "requestPickerResponse", clientId);
}

void UiVazozizur::prv_handleContactPickerChoiceSelected(data::Uri const& tpaUri, boost::optional<bool> const& cancelled,
                                                        Object const& request) {
    if (cancelled && *cancelled) {
        ORV_LOG(6) << st_className << ": contactPickerChoiceSelected cancelled";
        return;
    }
    std::vector<data::Contact> chosen;
    for (Value const& element : request.get("choices").asArray()) {
        auto const skipped = [&element](char const* reason) {
            std::string text;
            element.write(text);
            ORV_LOG(4) << st_className << ": Error processing " << text
                       << " from contactPickerChoiceSelected: " << reason << "; ignoring";
        };
        try {
            chosen.emplace_back(*m_database, data::Uri::parse(element.asString()));
        } catch (orv::json::parser::exception const& e) {
            skipped(e.what());
        } catch (data::invalid_uri const& e) {
            skipped(e.what());
        } catch (orv::db::db_error const& e) {
            skipped(e.what());
        }
    }
    std::int64_t pcid = 0;
    try {
        pcid = tpaUri.pcid();
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << st_className << ": Unable to handle contactPickerChoiceSelected: " << e.what();
        return;
    }
    platformOf(m_platform).downloadContactsChosen(pcid, chosen);
}

}  // namespace pav::core
