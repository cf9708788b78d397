#include "testing/phone/Listing.h"

#include "testing/phone/UiClient.h"

namespace pav::testing::phone {

boost::optional<std::size_t> Listing::count(UiClient& ui, std::string const& piece) {
    prv_follow(ui);
    if (!m_last) return boost::none;
    std::size_t count = 0;
    for (std::string const& chunk : *m_last)
        for (auto at = chunk.find(piece); at != std::string::npos; at = chunk.find(piece, at + 1)) ++count;
    return count;
}

void Listing::prv_follow(UiClient& ui) {
    std::vector<std::string> const& replies = ui.replies();
    if (m_from && !ui.isOpen()) m_from = boost::none;
    if (!m_from) {
        // Nothing new since the last answer: it still shows what is there.
        if (m_last && replies.size() == m_seen && ui.isOpen()) return;
        m_from = replies.size();
        if (!ui.request(m_request)) m_from = boost::none;
        return;
    }
    std::vector<std::string> answer;
    for (std::size_t i = *m_from; i < replies.size(); ++i) {
        std::string const& reply = replies[i];
        if (reply.rfind(m_chunk, 0) != 0) continue;
        answer.push_back(reply);
        if (reply.find("\"last\":true") == std::string::npos) continue;
        m_from = boost::none;
        m_seen = i + 1;
        m_last = std::move(answer);
        return;
    }
}

}  // namespace pav::testing::phone
