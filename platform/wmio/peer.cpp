#include "platform/wmio/peer.h"

namespace zel::wmio::peer {

std::string encode(Packet const& packet) {
    std::string out = packet.verb + "\n";
    for (auto const& [name, value] : packet.fields) out += name + "=" + value + "\n";
    out += "\n";
    out += packet.payload;
    return out;
}

bool decode(std::string const& text, Packet& out) {
    out = Packet();
    std::size_t position = text.find('\n');
    if (position == std::string::npos || position == 0) return false;
    out.verb = text.substr(0, position);
    ++position;
    for (;;) {
        std::size_t end = text.find('\n', position);
        if (end == std::string::npos) return false;
        if (end == position) {
            out.payload = text.substr(end + 1);
            return true;
        }
        std::string line = text.substr(position, end - position);
        std::size_t equals = line.find('=');
        if (equals != std::string::npos) out.fields[line.substr(0, equals)] = line.substr(equals + 1);
        position = end + 1;
    }
}

}  // namespace zel::wmio::peer
