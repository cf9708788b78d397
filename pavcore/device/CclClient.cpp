#include "pavcore/device/CclClient.h"

#include "runtime/ccl/Event.h"
#include "runtime/ccl/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <sstream>

namespace pav::device {

namespace {

using orv::ccl::Event;

std::string text(std::int64_t value) { return std::to_string(value); }
std::string text(unsigned value) { return std::to_string(value); }
std::string text(bool value) { return value ? "1" : "0"; }
std::string text(boost::optional<int> const& icon) { return std::to_string(icon ? *icon : -1); }
template <typename Enum>
std::string printed(Enum value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The "hashedId" key tells the library which kind of id it carries.
std::int16_t hashedIdFlags(metrics::Emitter::IdType::type idType) {
    return idType == metrics::Emitter::IdType::Pin ? 3 : 1;
}

}  // namespace

CclClient::CclClient(std::uint64_t packageVersion)
    : m_service("sys.pav.pavcore", versionText(packageVersion), true),
      m_contact("pavcontact", versionText(packageVersion), true),
      m_message("pavmessage", versionText(packageVersion), true) {}

std::string CclClient::versionText(std::uint64_t packageVersion) {
    std::ostringstream out;
    for (int shift = 48; shift >= 0; shift -= 16) out << ((packageVersion >> shift) & 0xFFFF) << (shift ? "." : "");
    return out.str();
}

void CclClient::prv_send(orv::ccl::Client const& client, Kind kind, std::string const& name,
                         boost::optional<std::string> const& eventPath, Fill const& fill) const {
    if (!client.handle()) return;
    try {
        Event event(client, name, eventPath);
        fill(event);
        if (kind == Kind::CorporateLiable)
            event.emitCorporateLiable();
        else
            event.emit();
    } catch (orv::ccl::ccl_error const& e) {
        ORV_LOG(3) << "pav::device::CclClient: Can't emit CCL event: " << e.what();
    }
}

void CclClient::addPBoxItem(std::int64_t pcid, boost::optional<int> const& icon) const {
    prv_send(m_service, Kind::Custom, "addPBoxItem", boost::none,
             [&](Event& e) { e.add("pcid", text(pcid)).add("icon", text(icon)); });
}

void CclClient::removePBoxItems(std::int64_t pcid, unsigned count, std::string const& eventPath) const {
    prv_send(m_service, Kind::Custom, "removePBoxItems", eventPath,
             [&](Event& e) { e.add("pcid", text(pcid)).add("count", text(count)); });
}

void CclClient::tpaRegister(std::int64_t pcid, boost::optional<std::string> const& appId, std::string const& appVersion,
                            std::string const& appName, std::string const& appVendor) const {
    prv_send(m_service, Kind::Custom, "tpaRegister", boost::none, [&](Event& e) {
        e.add("pcid", text(pcid));
        if (appId) e.add("appID", *appId);
        e.add("appVersion", appVersion).add("appName", appName).add("appVendor", appVendor);
    });
}

void CclClient::txInviteDownload(std::int64_t pcid, unsigned count) const {
    prv_send(m_service, Kind::Custom, "txInviteDownload", boost::none,
             [&](Event& e) { e.add("pcid", text(pcid)).add("count", text(count)); });
}

void CclClient::togglePBoxEnabled(std::int64_t pcid, bool enabled) const {
    prv_send(m_service, Kind::Custom, "togglePBoxEnabled", boost::none,
             [&](Event& e) { e.add("pcid", text(pcid)).add("enabled", text(enabled)); });
}

void CclClient::setImage(std::int64_t pcid, bool allowed) const {
    prv_send(m_service, Kind::Custom, "setImage", boost::none,
             [&](Event& e) { e.add("pcid", text(pcid)).add("allowed", text(allowed)); });
}

void CclClient::setMessage(std::int64_t pcid, bool allowed) const {
    prv_send(m_service, Kind::Custom, "setMessage", boost::none,
             [&](Event& e) { e.add("pcid", text(pcid)).add("allowed", text(allowed)); });
}

void CclClient::setStatus(std::int64_t pcid, bool busy, bool allowed) const {
    prv_send(m_service, Kind::Custom, "setStatus", boost::none,
             [&](Event& e) { e.add("pcid", text(pcid)).add("busy", text(busy)).add("allowed", text(allowed)); });
}

void CclClient::clickPBox(std::int64_t pcid, bool isInstalled, std::string const& hashedId, IdType::type idType) const {
    prv_send(m_service, Kind::Custom, "clickPBox", boost::none, [&](Event& e) {
        e.add("pcid", text(pcid))
            .add("isInstalled", text(isInstalled))
            .add("hashedId", hashedId, hashedIdFlags(idType))
            .add("idType", printed(idType));
    });
}

void CclClient::clickPBoxItem(std::int64_t pcid, bool isInstalled, std::string const& hashedId, IdType::type idType,
                              boost::optional<int> const& icon) const {
    prv_send(m_service, Kind::Custom, "clickPBoxItem", boost::none, [&](Event& e) {
        e.add("pcid", text(pcid))
            .add("isInstalled", text(isInstalled))
            .add("hashedId", hashedId, hashedIdFlags(idType))
            .add("idType", printed(idType))
            .add("icon", text(icon));
    });
}

void CclClient::clickTpaTag(std::int64_t pcid, bool isInstalled) const {
    prv_send(m_service, Kind::Custom, "clickTpaTag", boost::none,
             [&](Event& e) { e.add("pcid", text(pcid)).add("isInstalled", text(isInstalled)); });
}

void CclClient::tpaApi(std::int64_t pcid, std::string const& apiType) const {
    prv_send(m_service, Kind::Custom, "tpaApi", boost::none,
             [&](Event& e) { e.add("pcid", text(pcid)).add("apiType", apiType); });
}

void CclClient::wipe(WipeReason::type reason) const {
    prv_send(m_service, Kind::Custom, "wipe", boost::none, [&](Event& e) { e.add("reason", printed(reason)); });
}

// Names never leave the phone in an event: "Name" is always sent empty.
void CclClient::contactAdded(std::string const& id, std::string const&, std::string const& statusMessage,
                             std::string const& statusDescription) const {
    prv_send(m_contact, Kind::CorporateLiable, "contactAdded", boost::none, [&](Event& e) {
        e.add("Name.ID", "")
            .add("Id", id)
            .add("Name", "")
            .add("Status Message", statusMessage)
            .add("Status Description", statusDescription)
            .add("Server Log Date", "")
            .add("Command", "")
            .add("UID", "")
            .add("Log Version", "1.0");
    });
}

// The message's own text never leaves the phone in an event: "Text" is always sent empty.
void CclClient::message(MessageType::type type, std::string const& sender, std::string const& receiver,
                        std::string const&, boost::optional<std::string> const& description, int time) const {
    prv_send(m_message, Kind::CorporateLiable, "message", boost::none, [&](Event& e) {
        e.add("Name.ID", "").add("Type", printed(type)).add("Sender", sender).add("Receiver", receiver);
        e.addCorporateLiableTime("Time", static_cast<std::time_t>(time));
        e.add("Text", "")
            .add("Description", description ? *description : std::string())
            .add("Server Log Date", "")
            .add("Command", "")
            .add("UID", "")
            .add("Log Version", "1.0");
    });
}

void CclClient::pictureSent(unsigned rawSize, std::string const& sizeCategory, unsigned sizeSent,
                            std::string const& fileExtension, bool multiPerson, std::string const& eventPath) const {
    prv_send(m_service, Kind::Custom, "pictureSent", eventPath, [&](Event& e) {
        e.add("rawSize", text(rawSize))
            .add("sizeCategory", sizeCategory)
            .add("sizeSent", text(sizeSent))
            .add("type", multiPerson ? "multiPerson" : "1:1")
            .add("fileExtension", fileExtension);
    });
}

}  // namespace pav::device
