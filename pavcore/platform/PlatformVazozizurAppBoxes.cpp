// Capability changes from the authorization manager, the application boxes in the local user's
// profile, and what contacts are told when an application becomes available or not.
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/AppBox.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/metrics/Emitter.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

namespace {

char const* const className = "pav::platform::PlatformVazozizur";
using Capability = device::AuthmanClient::Capability;

}  // namespace

void PlatformVazozizur::handleAppCapabilityChangeEvent(std::string const& dname,
                                                       device::AuthmanClient::Capability::type capability,
                                                       bool allowed) {
    Application* const application = prv_findApplication(dname);
    if (capability == Capability::Connected) {
        auto const cached = m_connectedCache.find(dname);
        if (cached != m_connectedCache.end() && cached->second != allowed &&
            data::ProfileApp::isRegistered(m_db, dname))
            handleAppConnectedChanged(dname, allowed);
        if (application) application->handleCapabilityChange(capability, allowed);
        m_connectedCache[dname] = allowed;
    } else if (capability == Capability::ShowAppBox) {
        try {
            data::ProfileApp const app = data::ProfileApp::loadByDname(m_db, dname);
            auto const cached = m_showAppBoxCache.find(dname);
            if (cached != m_showAppBoxCache.end() && cached->second != allowed &&
                data::ProfileApp::isAccessAllowed(m_db, m_canAppConnect, app.pcid)) {
                ORV_LOG(5) << className << ": App dname=" << dname << " has access and the ShowAppBox capability was "
                           << (allowed ? "added" : "revoked");
                if (allowed) prv_sendSharingAppBox(dname);
                setAppBoxVisible(dname, allowed);
                if (application) application->handleCapabilityChange(capability, allowed);
                m_metrics.togglePBoxEnabled(app.pcid, allowed);
            }
        } catch (data::not_found const& e) {
            ORV_LOG(6) << className
                       << ": Received a ShowAppBox notification for an app that does not have a ProfileApps entry; "
                          "dname="
                       << dname << "; " << e.what();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << className << ": Could not load a ProfileApp with dname=" << dname
                       << "; ignoring ShowAppBox notification value=" << (allowed ? 1 : 0) << "; " << e.what();
        }
        m_showAppBoxCache[dname] = allowed;
    } else if (capability == Capability::AllowInvites) {
        if (application) application->handleCapabilityChange(capability, allowed);
    }
}

void PlatformVazozizur::handleAppConnectedChanged(std::string const& dname, bool connected) {
    prv_notifyContactsOfAppState(dname, connected);
    std::unique_ptr<device::AuthmanClient::Capabilities> const capabilities = m_authman.getCapabilities(dname);
    if (!capabilities) {
        ORV_LOG(2) << className << ": Could not retrieve app capabilities for dname=" << dname
                   << " when app changed connected status to " << (connected ? 1 : 0)
                   << "; will not inform contacts and UI of associated AppBox changes";
        return;
    }
    if (!device::AuthmanClient::isGranted(capabilities->showAppBox)) return;
    if (connected) prv_sendSharingAppBox(dname);
    setAppBoxVisible(dname, connected);
}

void PlatformVazozizur::prv_notifyContactsOfAppState(std::string const& dname, bool connected) {
    std::vector<orv::orv_im::Address> addresses;
    if (!data::Contact::loadAllAddresses(m_db, addresses)) {
        ORV_LOG(2) << className << ": Failed to inform contacts of app connected=" << (connected ? 1 : 0)
                   << " state; could not load contacts pins";
        return;
    }
    try {
        data::ProfileApp::List apps;
        apps.push_back(std::make_unique<data::ProfileApp>(data::ProfileApp::loadByDname(m_db, dname)));
        m_qmtVazozizur.sendPlatformNotification(apps, addresses, 0, m_profile.wmidEcoId, !connected);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to inform contacts of app connected=" << (connected ? 1 : 0)
                   << " state; could not load ProfileApp: " << e.what();
    }
}

void PlatformVazozizur::prv_sendSharingAppBox(std::string const& dname) {
    std::vector<orv::orv_im::Address> addresses;
    if (!data::Contact::loadAllAddresses(m_db, addresses)) {
        ORV_LOG(2) << className
                   << ": Could not load contact addresses; unable to send SharingAppBox NotificationDataBlob to peers "
                      "for dname="
                   << dname;
        return;
    }
    try {
        data::ProfileApp const app = data::ProfileApp::loadByDname(m_db, dname);
        namespace im = orv::orv_im;
        im::NotificationDataBlob const blob(im::NotificationStatusCode::NotifNowSharingAppBox, boost::none,
                                            m_profile.pin.text(), boost::none, nullptr, boost::none, boost::none,
                                            boost::none, boost::none, boost::none, boost::none, boost::none,
                                            boost::none, boost::none, app.pcid);
        m_qmtVazozizur.sendToContacts(blob, addresses, false, true, core::QmtVazozizur::Dequeue());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Unable to load a ProfileApp with dname=" << dname
                   << "; unable to send SharingAppBox NotificationDataBlob to peers";
    }
}

void PlatformVazozizur::setAppBoxVisible(std::string const& dname, bool show) {
    try {
        data::ProfileApp const app = data::ProfileApp::loadByDname(m_db, dname);
        boost::optional<std::uint64_t> version;
        if (show) version = 0;
        if (!data::AppBox::setVersion(m_db, app.pcid, data::Profile::uri, version)) {
            ORV_LOG(2) << className << ": Failed to change the AppBox version; cannot change the AppBox visibility="
                       << (show ? 1 : 0);
            return;
        }
        if (show) {
            data::AppBox const box(m_db, app.pcid, data::Profile::uri);
            m_uiVazozizur.sendList(protocol::ListMessage::listAdd, data::AppBox::listType, &box, &box + 1,
                                   protocol::SendArgs());
            return;
        }
        data::RemovedUri const removedBox("boxId", data::Uri(data::Uri::Type::ProfileAppBox, app.pcid));
        m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::AppBox::listType, &removedBox, &removedBox + 1,
                               protocol::SendArgs());
        std::vector<data::RemovedUri> removed;
        if (!data::AppBoxItem::remove(m_db, app.pcid, data::Profile::userId, removed)) {
            ORV_LOG(2) << className << ": Failed to remove all AppBoxItems; cannot change the AppBox visibility=" << 0;
            return;
        }
        if (removed.empty()) return;
        m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::AppBoxItem::listType, removed.begin(),
                               removed.end(), protocol::SendArgs());
        if (Application* application = prv_findApplication(dname)) {
            protocol::SendArgs args;
            args.clientId = application->clientId();
            protocol::Texts texts;
            protocol::buildListMessage(texts, protocol::ListMessage::listRemove, data::AppBoxItem::listType,
                                       removed.begin(), removed.end(), args);
            sendList(application->clientId(), texts);
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to changed the AppBox visibility for dname=" << dname
                   << ", show=" << (show ? 1 : 0) << "; " << e.what();
    }
}

}  // namespace pav::platform
