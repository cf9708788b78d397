#include "platform/push/PushPayload.h"

namespace wm::communications::push {

PushPayload::PushPayload(unsigned char const* bytes, int length) {
    if (!bytes || length < 0) return;
    std::string text(reinterpret_cast<char const*>(bytes), std::size_t(length));
    std::size_t eol = text.find('\n');
    if (eol == std::string::npos || eol == 0) return;
    m_id = text.substr(0, eol);
    std::size_t at = eol + 1;
    for (;;) {
        std::size_t next = text.find('\n', at);
        if (next == std::string::npos) return;
        if (next == at) {
            m_data = text.substr(next + 1);
            m_valid = true;
            return;
        }
        std::string line = text.substr(at, next - at);
        std::size_t colon = line.find(": ");
        if (colon == std::string::npos || colon == 0) return;
        m_headers[line.substr(0, colon)] = line.substr(colon + 2);
        at = next + 1;
    }
}

std::string PushPayload::build(std::string const& id, std::map<std::string, std::string> const& headers,
                               std::string const& data) {
    std::string out = id + "\n";
    for (auto const& [name, value] : headers) out += name + ": " + value + "\n";
    return out + "\n" + data;
}

}  // namespace wm::communications::push
