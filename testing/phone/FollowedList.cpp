#include "testing/phone/FollowedList.h"

#include "testing/phone/Json.h"
#include "testing/phone/UiClient.h"

namespace pav::testing::phone {

FollowedList::FollowedList(std::string type, std::string id)
    : m_type(std::move(type)), m_id(std::move(id)), m_piece("\"type\":" + Json(m_type).text()) {}

bool FollowedList::follow(UiClient& ui, Each const& each) {
    for (std::string const& reply : ui.takeReplies()) take(reply, each);
    return catchUp(ui);
}

void FollowedList::take(std::string const& reply, Each const& each) const {
    // Most of what a busy service says is of other lists: only the list's own replies are parsed.
    if (reply.find(m_piece) == std::string::npos) return;
    ListEvent const event = listEventOf(reply);
    if (event.type != m_type || event.id != m_id) return;
    if (event.kind != "listAdd" && event.kind != "listChange" && event.kind != "listChunk") return;
    for (ListEvent::Element const& element : event.elements) each(element);
}

bool FollowedList::catchUp(UiClient& ui) {
    if (!m_opens) {
        m_opens = ui.opens();
        m_purgesSeen = ui.purges();
        return true;
    }
    if (ui.opens() == *m_opens && ui.purges() == m_purgesSeen) return true;
    if (!ui.request(request("requestListAll", {{"type", m_type}, {"id", m_id}}))) return false;
    ++m_asked;
    // Counted after the request, which went on the client as it is now: a write that found the
    // connection ended opened it again, and what it read meanwhile may hold a notice.
    m_reopens += ui.opens() - *m_opens;
    m_purges += ui.purges() - m_purgesSeen;
    m_opens = ui.opens();
    m_purgesSeen = ui.purges();
    return true;
}

}  // namespace pav::testing::phone
