#include "pavui/bubbles/DecoratedMessage.h"

#include "iface/iEqual.h"

namespace pavui {

std::size_t hash_value(const DecoratedMessage& decorated) {
    const pav::Message message = decorated.message();
    std::size_t seed = ::hash_value(message.id());
    boost::hash_combine(seed, ::hash_value(message.conv()));
    boost::hash_combine(seed, int(decorated.section()));
    return seed;
}

}  // namespace pavui
