// Sending to the people of several conversations at once: a file from the phone, or a location the
// UI stored before. The UI hears of the transfers and messages through the core's own list changes.
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Location.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

#include <memory>
#include <vector>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";

using orv::json::parser::Object;
using orv::json::parser::Value;
using Participants = std::vector<std::unique_ptr<data::Participant>>;
}  // namespace

void UiVazozizur::prv_handleFileTransferSend(Object const& request) {
    std::string const& path = request.get("path").asString();
    std::string const& description = request.get("description").asString();
    for (Value const& element : request.get("to").asArray()) {
        std::string const& recipient = element.asString();
        try {
            data::Uri const uri = data::Uri::parse(recipient);
            try {
                data::Conversation conversation = data::Conversation::lookupByUri(*m_database, uri);
                Participants participants;
                if (!data::Participant::loadAll(*m_database, conversation.id, participants)) {
                    ORV_LOG(4) << st_className << ": Error loading participants for conversation URI=" << uri.text()
                               << " while sending file transfer; ignoring";
                    continue;
                }
                prv_fileTransferManager().sendFiles(path, conversation, participants, description);
            } catch (orv::db::db_error const& e) {
                ORV_LOG(4) << st_className << ": Error looking up conversation URI=" << recipient
                           << " while sending file transfer: " << e.what() << "; ignoring";
            }
        } catch (data::invalid_uri const& e) {
            ORV_LOG(4) << st_className << ": Invalid recipient URI=" << recipient << ": " << e.what() << "; ignoring";
        }
    }
}

void UiVazozizur::prv_handleLocationSend(Object const& request) {
    std::string const& uiId = request.get("uiId").asString();
    boost::optional<data::Location> location;
    try {
        location.emplace(data::Location::loadByUiId(*m_database, uiId));
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to send Location: " << e.what();
        return;
    }
    for (Value const& element : request.get("to").asArray()) {
        std::string const& recipient = element.asString();
        try {
            data::Uri const uri = data::Uri::parse(recipient);
            try {
                data::Conversation conversation = data::Conversation::lookupByUri(*m_database, uri);
                data::Participant const local = data::Participant::addLocalUser(*m_database, conversation);
                Participants participants;
                if (!data::Participant::loadAll(*m_database, conversation.id, participants)) {
                    ORV_LOG(4) << st_className << ": Error loading participants for conversation URI=" << recipient
                               << " while sending location; ignoring";
                    continue;
                }
                data::TextMessage message(*m_database, conversation, local, false, data::TextMessage::Type::Location,
                                          std::string(), location->id);
                for (auto const& participant : participants) {
                    if (m_links.sendLocation) {
                        m_links.sendLocation(*participant->user, *location, conversation.externalId, message);
                    } else {
                        ORV_LOG(3) << st_className << ": No server link to share location with "
                                   << participant->user->address();
                    }
                }
                prv_conversationManager().processCollateralChanges(conversation, message, true);
            } catch (orv::db::db_error const& e) {
                ORV_LOG(4) << st_className << ": Error looking up conversation URI=" << recipient
                           << " while sending location: " << e.what() << "; ignoring";
            }
        } catch (data::invalid_uri const& e) {
            ORV_LOG(4) << st_className << ": Invalid recipient URI=" << recipient
                       << " while sending location: " << e.what() << "; ignoring";
        }
    }
}

}  // namespace pav::core
