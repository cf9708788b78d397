// Call events and texts to contacts from other programs on the phone.
#include "pavcore/core/core/InternalVazozizur.h"

#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/data/CallEvent.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/Pin.h"
#include "runtime/pin/exceptions.h"

#include <algorithm>
#include <ostream>

namespace pav::core {

namespace {
char const* const className = "pav::core::InternalVazozizur";

void callEvent(ConversationManager& manager, orv::json::parser::Object const& message) {
    // Read in this order: the first bad field is the one reported, and nothing is recorded.
    data::CallEvent::EventType::type const eventType = data::CallEvent::eventTypeFromJson(message);
    data::CallEvent::CallType::type const callType = data::CallEvent::callTypeFromJson(message);
    bool const incoming = message.get("incoming").asScalar().asBool();
    orv::pin::Pin const pin(message.get("pin").asString());
    std::string const& text = message.get("message").asString();
    boost::optional<std::uint32_t> duration;
    auto const found = message.find("duration");
    if (found != message.end()) duration = found->value->asScalar().asUInt32();
    manager.addCallEvent(eventType, callType, incoming, pin, text, duration);
}

void textMessage(ConversationManager& manager, orv::json::parser::Object const& message) {
    std::string const& pin = message.get("pin").asString();
    std::string const& text = message.get("text").asString();
    manager.sendInternalTextMessage(pin, text);
}
}  // namespace

InternalVazozizur::InternalVazozizur(ConversationManager& conversationManager, int user, int group)
    : m_conversationManager(conversationManager), m_user(user), m_group(group) {}

void InternalVazozizur::receive(std::string const& json, int clientUser, std::vector<int> const& clientGroups) {
    if (clientUser != m_user && std::find(clientGroups.begin(), clientGroups.end(), m_group) == clientGroups.end()) {
        ORV_LOG(2) << className << ": Ignoring a message of " << json.size() << " bytes from a client of user "
                   << clientUser << " without group " << m_group;
        return;
    }
    receive(json);
}

void InternalVazozizur::receive(std::string const& json) {
    try {
        orv::json::parser::Value const value(json);
        orv::json::parser::Object const& outer = value.asObject();
        if (outer.empty()) {
            ORV_LOG(2) << className << ": Received empty JSON message: " << json;
            return;
        }
        std::string const& name = outer.begin()->key;
        orv::json::parser::Object const& message = outer.begin()->value->asObject();
        if (name == "callEvent") {
            callEvent(m_conversationManager, message);
        } else if (name == "textMessage") {
            textMessage(m_conversationManager, message);
        } else {
            ORV_LOG(2) << className << ": Ignoring unknown \"" << orv::json::shownName(name) << "\" message";
        }
    } catch (orv::json::parser::exception const& e) {
        // The text may hold what the user wrote: only its size goes to the log, on the error's line.
        ORV_LOG(2) << className << ": Error parsing JSON message: " << orv::json::parser::loggable(e) << " ("
                   << json.size() << " bytes)";
    } catch (orv::pin::exception const& e) {
        ORV_LOG(2) << className << ": Error parsing JSON message: " << e.what() << " (" << json.size() << " bytes)";
    }
}

}  // namespace pav::core
