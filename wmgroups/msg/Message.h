// Roots of the peer messages: whole outgoing messages, their entries, and received messages.
#ifndef TUQ_MSG_MESSAGE_H
#define TUQ_MSG_MESSAGE_H

#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/Deserializable.h"
#include "wmgroups/utils/Serializable.h"

#include <string>

namespace tuq::msg {

class OutgoingMessage : public utils::Serializable {};
class OutgoingOuterMessage : public OutgoingMessage {};
class OutgoingInnerMessage : public OutgoingMessage {};

class IncomingMessage : public utils::Deserializable {};

// The sender's PIN text and the datagram, positioned at its start.
struct MessageContext {
    std::string sender;
    utils::DataBuffer& buffer;
};

}  // namespace tuq::msg

#endif
