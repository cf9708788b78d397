// A chat message with its place in its run.
#ifndef PAVUI_DECORATEDMESSAGE_H
#define PAVUI_DECORATEDMESSAGE_H

#include "pav/Message.h"
#include "pavui/bubbles/MessageSection.h"

#include <cstddef>

namespace pavui {

class DecoratedMessage {
public:
    DecoratedMessage() = default;
    DecoratedMessage(const pav::Message& message, MessageSection::Type section)
        : m_message(message), m_section(section) {}

    pav::Message message() const { return m_message; }
    MessageSection::Type section() const { return m_section; }

    // The messages field by field, and the sections.
    bool operator==(const DecoratedMessage& other) const {
        return m_section == other.m_section && m_message == other.m_message;
    }
    bool operator!=(const DecoratedMessage& other) const { return !(*this == other); }

private:
    pav::Message m_message;
    MessageSection::Type m_section = MessageSection::Full;
};

std::size_t hash_value(const DecoratedMessage& decorated);

}  // namespace pavui

#endif
