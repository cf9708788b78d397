#include "wmgroups/device/CclClient.h"

#include "platform/forensics/forensics.h"
#include "runtime/ccl/Event.h"
#include "runtime/ccl/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <sstream>

namespace tuq::device {

namespace {

char const st_tag[] = "TUQ::device::CclClient";

// Keys 6 to 20 are free text or PINs: always empty.
char const* const st_emptyKeys[] = {
    "Receiver", "GroupName", "GroupConversation", "Message",  "Caption", "Filename", "Summary", "Description",
    "Location", "Notes",     "ListTitle",         "ListItem", "Title",   "Assigned", "Comment"};

std::size_t sizeOf(boost::optional<std::string> const& text) { return text ? text->size() : 0; }

}  // namespace

CclClient::CclClient(std::string const& name, std::string const& version, GroupNameLookup lookup,
                     orv::io::Clock const& clock)
    : m_client(name, version, true), m_lookup(std::move(lookup)), m_clock(clock) {}

std::string CclClient::prv_groupName(char const* operation, std::uint32_t groupId) {
    std::string name = m_lookup ? m_lookup(groupId) : std::string();
    if (name.empty()) ORV_LOG(2) << st_tag << "::" << operation << " - Couldn't find groupName for id " << groupId;
    return name;
}

void CclClient::prv_log(char const* operation, TuqEvent::type kind,
                        std::vector<std::pair<char const*, std::size_t>> sizes) {
    if (!orv::log::detail::enabled(7)) return;
    std::ostringstream line;
    line << st_tag << "::" << operation << " - " << kind;
    for (auto const& [label, size] : sizes) line << ", " << label << "=(" << size << " bytes)";
    ORV_LOG(7) << line.str();
}

void CclClient::prv_sendEvent(TuqEvent::type kind) {
    std::ostringstream kindText;
    kindText << kind;
    try {
        orv::ccl::Event event(m_client, "tuqEvent");
        event.add("Name.ID", "").add("Event Name", kindText.str()).add("Name", "").add("PIN", "").add("Sender", "");
        for (char const* key : st_emptyKeys) event.add(key, "");
        event.addCorporateLiableTime("Send/Received", m_clock.time())
            .add("Server Log Date", "")
            .add("Log Version", "1.0");
        event.emitCorporateLiable();
    } catch (orv::ccl::ccl_error const& e) {
        ORV_LOG(3) << st_tag << ": Can't emit CCL event: " << e.what();
    }
}

void CclClient::emitWipeEvent(WipeReason::type reason) {
    if (!m_client.handle()) return;
    std::ostringstream text;
    text << reason;
    try {
        orv::ccl::Event event(m_client, "wipe");
        event.add("reason", text.str());
        event.emit();
    } catch (orv::ccl::ccl_error const& e) {
        ORV_LOG(3) << st_tag << ": Can't emit CCL event: " << e.what();
    }
}

void CclClient::emitCalendarEvent(TuqEvent::type kind, Pin const&, std::uint32_t groupId, std::string const& summary,
                                  std::string const& location, Text const& notes) {
    if (!m_client.handle()) return;
    std::string const name = prv_groupName("emitCalendarEvent", groupId);
    if (name.empty()) return;
    prv_log("emitCalendarEvent", kind,
            {{"groupName", name.size()},
             {"summary", summary.size()},
             {"location", location.size()},
             {"notes", sizeOf(notes)}});
    prv_sendEvent(kind);
}

void CclClient::emitChatEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                              std::string const& chatName, Text const& message) {
    if (!m_client.handle()) return;
    std::string const name = prv_groupName("emitChatEvent", groupId);
    if (!name.empty()) emitChatEvent(kind, sender, name, chatName, message);
}

void CclClient::emitChatEvent(TuqEvent::type kind, Pin const&, std::string const& groupName,
                              std::string const& chatName, Text const& message) {
    if (!m_client.handle()) return;
    prv_log("emitChatEvent", kind,
            {{"groupName", groupName.size()}, {"chatName", chatName.size()}, {"message", sizeOf(message)}});
    prv_sendEvent(kind);
}

void CclClient::emitContactEvent(TuqEvent::type kind, Pin const&, std::string const& contactName,
                                 Text const& avatarFile) {
    if (!m_client.handle()) return;
    prv_log("emitContactEvent", kind, {{"contactName", contactName.size()}, {"avatarFilename", sizeOf(avatarFile)}});
    prv_sendEvent(kind);
}

void CclClient::emitGroupEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                               std::string const& description, std::string const& iconFile) {
    if (!m_client.handle()) return;
    std::string const name = prv_groupName("emitGroupEvent", groupId);
    if (!name.empty()) emitGroupEvent(kind, sender, name, description, iconFile);
}

void CclClient::emitGroupEvent(TuqEvent::type kind, Pin const&, std::string const& groupName,
                               std::string const& description, std::string const& iconFile) {
    if (!m_client.handle()) return;
    prv_log("emitGroupEvent", kind,
            {{"groupName", groupName.size()}, {"description", description.size()}, {"iconFile", iconFile.size()}});
    prv_sendEvent(kind);
}

void CclClient::emitInviteEvent(TuqEvent::type kind, Pin const&, std::string const& receiver,
                                std::string const& groupName, std::string const& description,
                                std::string const& message) {
    if (!m_client.handle()) return;
    prv_log("emitInviteEvent", kind,
            {{"receiver", receiver.size()},
             {"groupName", groupName.size()},
             {"description", description.size()},
             {"inviteMessage", message.size()}});
    prv_sendEvent(kind);
}

void CclClient::emitListEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                              std::string const& listTitle, Text const& comment) {
    if (!m_client.handle()) return;
    std::string const name = prv_groupName("emitListEvent", groupId);
    if (!name.empty()) emitListEvent(kind, sender, name, listTitle, comment);
}

void CclClient::emitListEvent(TuqEvent::type kind, Pin const&, std::string const& groupName,
                              std::string const& listTitle, Text const& comment) {
    if (!m_client.handle()) return;
    prv_log("emitListEvent", kind,
            {{"groupName", groupName.size()}, {"listTitle", listTitle.size()}, {"comment", sizeOf(comment)}});
    prv_sendEvent(kind);
}

void CclClient::emitListItemEvent(TuqEvent::type kind, Pin const&, std::uint32_t groupId, std::string const& listTitle,
                                  std::string const& itemTitle, Text const& category, Text const& assignee) {
    if (!m_client.handle()) return;
    std::string const name = prv_groupName("emitListItemEvent", groupId);
    if (name.empty()) return;
    prv_log("emitListItemEvent", kind,
            {{"groupName", name.size()},
             {"listTitle", listTitle.size()},
             {"itemTitle", itemTitle.size()},
             {"itemCategory", sizeOf(category)},
             {"itemAssignTo", sizeOf(assignee)}});
    prv_sendEvent(kind);
}

void CclClient::emitPictureEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId,
                                 std::string const& caption, std::string const& fileName, Text const& comment) {
    if (!m_client.handle()) return;
    std::string const name = prv_groupName("emitPictureEvent", groupId);
    if (!name.empty()) emitPictureEvent(kind, sender, name, caption, fileName, comment);
}

void CclClient::emitPictureEvent(TuqEvent::type kind, Pin const&, std::string const& groupName,
                                 std::string const& caption, std::string const& fileName, Text const& comment) {
    if (!m_client.handle()) return;
    prv_log("emitPictureEvent", kind,
            {{"groupName", groupName.size()},
             {"caption", caption.size()},
             {"filename", fileName.size()},
             {"comment", sizeOf(comment)}});
    prv_sendEvent(kind);
}

void bugreport::sendEvent() {
    // Four 32-bit words, each little-endian.
    std::uint32_t const words[] = {0x12345678u, 0xBADC0FEEu, 0xACDC0000u, 0x00001337u};
    std::uint8_t identifier[16];
    for (int i = 0; i < 4; ++i) {
        for (int b = 0; b < 4; ++b) identifier[i * 4 + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
    }
    std::uint16_t const detail = 0;
    std::uint16_t const flags[2] = {1, 0};
    int const status = forensics_logworthy(1, 259, identifier, &detail, flags, 0, 0, 0);
    ORV_LOG(3) << "TUQ::device::bugreport::sendEvent: bug report event sent, status=" << status;
}

}  // namespace tuq::device
