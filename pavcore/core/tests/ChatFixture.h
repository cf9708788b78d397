// A store with contacts to chat with, and small helpers around conversations and messages.
#ifndef PAV_CORE_TESTS_CHATFIXTURE_H
#define PAV_CORE_TESTS_CHATFIXTURE_H

#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/tests/StoreFixture.h"

#include <memory>
#include <string>

namespace pav::test {

class ChatFixture : public StoreFixture {
protected:
    // A contact with one PIN ("2000000N") and registration id 100N.
    std::unique_ptr<data::User> contact(int n) {
        long long const id = addUser(std::to_string(1000 + n), {pinOf(n).c_str()});
        addContact(id);
        return std::make_unique<data::User>(database(), id);
    }
    // A known user who is not a contact.
    std::unique_ptr<data::User> stranger(int n) {
        long long const id = addUser(std::to_string(2000 + n), {pinOf(50 + n).c_str()});
        return std::make_unique<data::User>(database(), id);
    }
    static std::string pinOf(int n) {
        std::string text = std::to_string(20000000 + n);
        return text;
    }
    std::unique_ptr<data::Participant> participant(data::Conversation const& conversation, data::User const& user) {
        return std::make_unique<data::Participant>(data::Participant::lookupByUser(database(), conversation, user));
    }
    std::unique_ptr<data::Participant> local(data::Conversation const& conversation) {
        return std::make_unique<data::Participant>(data::Participant::addLocalUser(database(), conversation));
    }
    int m_nextExternalId = 0;
    data::TextMessage say(data::Conversation const& conversation, data::Participant const& writer,
                          std::string const& content = "hi", bool inbound = true, std::int64_t externalId = 0) {
        // External ids are unique per writer and conversation.
        return data::TextMessage(database(), conversation, writer, inbound, data::TextMessage::Type::Text, content,
                                 externalId ? externalId : 100000 + ++m_nextExternalId);
    }
};

}  // namespace pav::test

#endif
