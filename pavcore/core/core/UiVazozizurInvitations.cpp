// Contact and NFC invitation requests of the UI: their members are read in the request (a JSON error
// ends it before anything is done); the invitation manager then runs after the request's commit,
// in its own transactions, and its sends to the peer follow its store changes.
#include "pavcore/core/core/InvitationManager.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/ContactUriByEcoId.h"
#include "pavcore/core/data/IgnoreUser.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/ElementSummary.h"
#include "runtime/json/Object.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/escape.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <stdexcept>

namespace pav::core {

namespace {

char const* const st_className = "pav::core::UiVazozizur";
std::size_t const st_maxEcoIdElements = 100;

using orv::json::parser::Object;
using orv::json::parser::Value;

bool has(Object const& object, char const* key) { return object.find(key) != object.end(); }

std::string const& stringOf(Object const& object, char const* key) { return object.get(key).asString(); }

boost::optional<std::string> optionalString(Object const& object, char const* key) {
    if (!has(object, key)) return boost::none;
    return stringOf(object, key);
}

boost::optional<std::int64_t> optionalNumber(Object const& object, char const* key) {
    if (!has(object, key)) return boost::none;
    return object.get(key).asScalar().asInt64();
}

std::int64_t decimalText(Object const& object, char const* key) {
    return object.get(key).asScalar().asInt64FromString();
}

bool boolOf(Object const& object, char const* key) { return object.get(key).asScalar().asBool(); }

orv::pin::Pin pinOf(Object const& object, char const* key) {
    try {
        return orv::pin::Pin(stringOf(object, key));
    } catch (orv::pin::exception const& e) {
        throw orv::json::parser::exception(std::string("orv::json::parser::exception: member \"") + key +
                                           "\" is not a PIN: " + e.what());
    }
}

// The question and its answer travel together: a question needs its answer.
InvitationManager::Question questionOf(Object const& request) {
    if (!has(request, "securityQuestion")) return boost::none;
    std::string question = stringOf(request, "securityQuestion");
    return std::make_pair(std::move(question), stringOf(request, "securityAnswer"));
}

}  // namespace

void UiVazozizur::prv_invitationRequest(std::string const& clientId, std::string const& name, Value const& value) {
    using Handler = void (*)(UiVazozizur & ui, std::string const& clientId, Object const& request);
    struct Row {
        char const* name;
        Handler handle;
    };
    static Row const rows[] = {
        {"barcodeScreenState",
         [](UiVazozizur& ui, std::string const&, Object const& request) {
             std::string const& state = stringOf(request, "state");
             if (state == "Visible") {
                 ui.prv_requireInvitationManager().setBarcodeHash(stringOf(request, "hash"));
             } else if (state == "Closed") {
                 ui.prv_requireInvitationManager().setBarcodeHash(std::string());
             }
         }},
        {"getContactUriByEcoId",
         [](UiVazozizur& ui, std::string const&, Object const& request) {
             orv::json::parser::Array const& elements = request.get("elements").asArray();
             if (elements.size() > st_maxEcoIdElements) {
                 ORV_LOG(4) << st_className
                            << ": Receiving more than the max allowable number of elements in a getContactUriByEcoId "
                               "request; ignoring";
                 return;
             }
             ui.prv_handleGetContactUriByEcoId(elements, optionalString(request, "cookie"));
         }},
        {"contactInvitation",
         [](UiVazozizur& ui, std::string const&, Object const& request) { ui.prv_handleContactInvitation(request); }},
        {"contactEmailInvitation", [](UiVazozizur& ui, std::string const&,
                                      Object const& request) { ui.prv_handleContactEmailInvitation(request); }},
        {"contactInvitationAccept",
         [](UiVazozizur& ui, std::string const&, Object const& request) {
             std::int64_t const id = decimalText(request, "id");
             boost::optional<std::string> answer = optionalString(request, "securityAnswer");
             ui.prv_handleContactInvitationAccept(id, answer, optionalNumber(request, "categoryId"));
         }},
        {"contactInvitationDelete",
         [](UiVazozizur& ui, std::string const&, Object const& request) {
             std::int64_t const id = decimalText(request, "id");
             bool const ignore = boolOf(request, "ignore");
             ui.prv_handleContactInvitationDelete(id, ignore, boolOf(request, "sendResponse"));
         }},
        {"nfcInviteCreate",
         [](UiVazozizur& ui, std::string const& clientId, Object const&) { ui.prv_handleNfcInviteCreate(clientId); }},
        {"nfcInviteSent", [](UiVazozizur& ui, std::string const& clientId,
                             Object const& request) { ui.prv_handleNfcInviteSent(clientId, request); }},
        {"nfcInviteCancelled", [](UiVazozizur& ui, std::string const& clientId,
                                  Object const& request) { ui.prv_handleNfcInviteCancelled(clientId, request); }},
        {"nfcInviteReceived",
         [](UiVazozizur& ui, std::string const&, Object const& request) { ui.prv_handleNfcInviteReceived(request); }},
    };
    if (!m_database) throw std::runtime_error("no store for invitation requests");
    for (Row const& row : rows) {
        if (name == row.name) {
            row.handle(*this, clientId, value.asObject());
            return;
        }
    }
    throw std::logic_error("not an invitation request: " + name);
}

InvitationManager& UiVazozizur::prv_requireInvitationManager() const {
    if (!m_invitationManager) throw std::runtime_error("no invitation manager for invitation requests");
    return *m_invitationManager;
}

void UiVazozizur::prv_handleContactInvitation(Object const& request) {
    InvitationManager& manager = prv_requireInvitationManager();
    InvitationManager::Question const question = questionOf(request);
    if (has(request, "pin")) {
        std::string const nickname = optionalString(request, "nickname").value_or(std::string());
        orv::pin::Pin const pin = pinOf(request, "pin");
        std::string const greeting = stringOf(request, "greeting");
        boost::optional<std::int64_t> const categoryId = optionalNumber(request, "categoryId");
        prv_afterCommit([&manager, pin, greeting, question, categoryId, nickname] {
            manager.inviteByPin(pin, greeting, question, categoryId, nickname);
        });
    } else if (has(request, "ecoId")) {
        std::string const nickname = optionalString(request, "nickname").value_or(std::string());
        std::string const ecoId = stringOf(request, "ecoId");
        std::string const greeting = stringOf(request, "greeting");
        boost::optional<std::int64_t> const categoryId = optionalNumber(request, "categoryId");
        prv_afterCommit([&manager, ecoId, greeting, question, categoryId, nickname] {
            manager.inviteByEcoId(ecoId, greeting, question, categoryId, nickname);
        });
    } else {
        ORV_LOG(3) << st_className << ": Unable to process contactInvitation, pin or ecoId is required: "
                   << orv::json::RequestSummary("contactInvitation", request);
    }
}

void UiVazozizur::prv_handleContactEmailInvitation(Object const& request) {
    InvitationManager& manager = prv_requireInvitationManager();
    InvitationManager::Question const question = questionOf(request);
    std::string const nickname = optionalString(request, "nickname").value_or(std::string());
    std::string const remoteAddress = stringOf(request, "remoteAddress");
    std::uint32_t const accountId = request.get("accountId").asScalar().asUInt32();
    std::string const localAddress = stringOf(request, "localAddress");
    std::string const subject = stringOf(request, "subject");
    std::string const greeting = stringOf(request, "greeting");
    boost::optional<std::int64_t> const categoryId = optionalNumber(request, "categoryId");
    prv_afterCommit(
        [&manager, remoteAddress, accountId, localAddress, subject, greeting, question, categoryId, nickname] {
            manager.inviteByEmail(remoteAddress, accountId, localAddress, subject, greeting, question, categoryId,
                                  nickname);
        });
}

void UiVazozizur::prv_handleContactInvitationAccept(std::int64_t id, boost::optional<std::string> const& securityAnswer,
                                                    boost::optional<std::int64_t> const& categoryId) {
    InvitationManager& manager = prv_requireInvitationManager();
    prv_afterCommit([this, &manager, id, securityAnswer, categoryId] {
        try {
            data::Invitation invitation = data::Invitation::loadById(*m_database, id);
            if (invitation.direction != data::Invitation::Direction::Inbound) {
                ORV_LOG(3) << st_className << ": Can't accept " << invitation
                           << "; invitation originated from this user";
                return;
            }
            if (!invitation.securityQuestion.empty() && !securityAnswer) {
                ORV_LOG(3) << st_className << ": Can't accept " << invitation
                           << "; response is missing a security answer";
                return;
            }
            manager.accept(invitation, securityAnswer, categoryId);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Unable to accept invitation, id=" << id << ": " << e.what();
        }
    });
}

void UiVazozizur::prv_handleContactInvitationDelete(std::int64_t id, bool ignore, bool sendResponse) {
    InvitationManager& manager = prv_requireInvitationManager();
    // Its own transaction: the removal commits before the UI or the peer hears of it.
    prv_afterCommit([this, &manager, id, ignore, sendResponse] {
        try {
            data::Invitation const invitation = data::Invitation::loadById(*m_database, id);
            orv::db::Transaction transaction(m_database->m_database);
            boost::optional<data::IgnoreUser> ignored;
            if (ignore) {
                std::int64_t const userId = invitation.user().id();
                try {
                    data::User user(*m_database, userId);
                    data::User::Fields fields;
                    fields.setIsIgnored(true);
                    user.apply(fields);
                    ignored.emplace(user.uri());
                } catch (orv::db::db_error const& e) {
                    ORV_LOG(2) << st_className << ": Unable to set the ignored flag for user, id=" << userId
                               << "; reason: " << e.what();
                    return;
                }
            }
            boost::optional<data::RemovedUri> removedUser;
            if (!data::Invitation::remove(*m_database, id, removedUser)) return;
            transaction.commit();
            data::RemovedId const removed(id, false);
            sendList(protocol::ListMessage::listRemove, data::Invitation::listType, &removed, &removed + 1,
                     protocol::SendArgs());
            if (ignored) {
                sendListElement(*this, protocol::ListMessage::listAdd, *ignored, protocol::SendArgs());
            } else if (removedUser) {
                sendList(protocol::ListMessage::listRemove, data::User::listType, &*removedUser, &*removedUser + 1,
                         protocol::SendArgs());
            }
            manager.invitationRemoved(id);
            if (invitation.direction == data::Invitation::Direction::Inbound && sendResponse)
                manager.sendReject(invitation);
            if (invitation.direction == data::Invitation::Direction::Outbound &&
                invitation.status == data::Invitation::Status::Accepted)
                manager.sendDelete(invitation);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Unable to delete invitation, id=" << id << ": " << e.what();
        }
    });
}

void UiVazozizur::prv_handleGetContactUriByEcoId(orv::json::parser::Array const& elements,
                                                 boost::optional<std::string> const& cookie) {
    std::string text = "{\"getContactUriByEcoIdResponse\":{";
    if (cookie) {
        text += "\"cookie\":";
        orv::json::writeString(text, *cookie);
        text += ",";
    }
    text += "\"elements\":[";
    bool first = true;
    std::size_t index = 0;
    for (Value const& element : elements) {
        orv::json::ElementSummary const logged(index++, element);
        try {
            data::ContactUriByEcoId const found(*m_database, element.asObject());
            if (!first) text += ",";
            first = false;
            orv::json::Object rendered(text);
            found.writeJson(rendered);
        } catch (data::not_found const&) {
            ORV_LOG(5) << st_className << ": User not found; ignoring " << logged;
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << st_className << ": Failed to construct data object from JSON object; reason: " << e.what()
                       << "; ignoring " << logged;
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(3) << st_className << ": Failed to interpret JSON array element as Object; reason: " << e.what()
                       << "; ignoring " << logged << " of " << elements.size();
        }
    }
    text += "]}}";
    sendTo(text, "getContactUriByEcoIdResponse", std::string());
}

void UiVazozizur::prv_handleNfcInviteCreate(std::string const& clientId) {
    InvitationManager& manager = prv_requireInvitationManager();
    // The record is written by the manager in its own transaction, after this request's.
    prv_afterCommit([this, &manager, clientId] {
        std::string invite;
        std::int64_t id = 0;
        manager.createNfcInvite(invite, id);
        if (invite.empty()) {
            ORV_LOG(2) << st_className << ": Failed to create invitation for NFC; answering the error";
            sendRequestError("nfcInviteCreate", boost::none, "Failed", clientId);
            return;
        }
        std::string text = "{\"nfcInvite\":{\"id\":\"" + std::to_string(id) + "\",\"invite\":";
        orv::json::writeString(text, invite);
        text += "}}";
        auto const [entry, inserted] = m_nfcInvitations.emplace(clientId, id);
        if (!inserted) {
            ORV_LOG(4) << st_className << ": Client with id=" << clientId
                       << " requested a new NFC  while one is outstanding; cleaning up previous invitation with id="
                       << entry->second << " new invitation has id=" << id;
            prv_removeCachedInvitation(entry->second);
            entry->second = id;
        }
        sendTo(text, "nfcInvite", clientId);
    });
}

void UiVazozizur::prv_handleNfcInviteSent(std::string const& clientId, Object const& request) {
    std::int64_t const id = decimalText(request, "id");
    auto const entry = m_nfcInvitations.find(clientId);
    if (entry == m_nfcInvitations.end() || entry->second != id) {
        ORV_LOG(3) << st_className << ": No cached NFC invitation found for invitation with id=" << id
                   << " for clientId=" << clientId
                   << "; sent invitation will fail to be processed when remote party responds";
        return;
    }
    orv::db::Database const& store = m_database->m_database;
    std::uint64_t const failures = store.storeFailures();
    try {
        // Listed only once the store took it as sent; the contact limit may refuse it. A store that
        // failed keeps it for the UI's next try, and the request answers the store's error.
        if (!data::Invitation::setStatus(*m_database, id, data::Invitation::Status::Accepted)) {
            if (store.storeFailures() != failures) return;
            ORV_LOG(3) << st_className << ": NFC invitation with id=" << id
                       << " could not be marked as sent; removing it";
            m_nfcInvitations.erase(entry);
            prv_removeCachedInvitation(id);
            return;
        }
        prv_forgetNfcInvitation(clientId, id);
        data::Invitation const invitation = data::Invitation::loadById(*m_database, id);
        sendListElement(*this, protocol::ListMessage::listAdd, invitation, protocol::SendArgs());
    } catch (orv::db::db_error const&) {
        ORV_LOG(2) << st_className << ": Failed to load Invitation with id=" << id
                   << "; clients will not be notified of the pending contact";
    }
}

void UiVazozizur::prv_handleNfcInviteCancelled(std::string const& clientId, Object const& request) {
    std::int64_t const id = decimalText(request, "id");
    auto const entry = m_nfcInvitations.find(clientId);
    if (entry == m_nfcInvitations.end() || entry->second != id) {
        ORV_LOG(4) << st_className << ": No cached NFC invitation found for invitation with id=" << id
                   << " for clientId=" << clientId;
        return;
    }
    // Kept while the store can't remove it: the request answers the store's error.
    if (prv_removeCachedInvitation(id)) prv_forgetNfcInvitation(clientId, id);
}

void UiVazozizur::prv_forgetNfcInvitation(std::string const& clientId, std::int64_t id) {
    // Once the request's commit holds; a commit that fails keeps the invitation.
    prv_afterCommit([this, clientId, id] {
        auto const entry = m_nfcInvitations.find(clientId);
        if (entry != m_nfcInvitations.end() && entry->second == id) m_nfcInvitations.erase(entry);
    });
}

void UiVazozizur::prv_handleNfcInviteReceived(Object const& request) {
    InvitationManager& manager = prv_requireInvitationManager();
    std::string const invite = stringOf(request, "invite");
    bool const autoAccept = boolOf(request, "autoAccept");
    prv_afterCommit([&manager, invite, autoAccept] { manager.receiveViaNfc(invite, autoAccept); });
}

void UiVazozizur::clientDisconnected(std::string const& clientId) {
    auto const entry = m_nfcInvitations.find(clientId);
    if (entry == m_nfcInvitations.end()) return;
    ORV_LOG(5) << st_className << ": Client with id=" << clientId
               << " has disconnected; cleaning up cached NFC invitation with id=" << entry->second;
    prv_removeCachedInvitation(entry->second);
    m_nfcInvitations.erase(entry);
}

bool UiVazozizur::prv_removeCachedInvitation(std::int64_t id) {
    boost::optional<data::RemovedUri> removedUser;
    if (data::Invitation::remove(*m_database, id, removedUser)) return true;
    ORV_LOG(3) << st_className << ": Failed to remove cached invitation with id=" << id;
    return false;
}

}  // namespace pav::core
