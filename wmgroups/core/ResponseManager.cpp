#include "wmgroups/core/ResponseManager.h"

#include "runtime/db/Database.h"
#include "runtime/json/Object.h"
#include "runtime/json/escape.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/str.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::ResponseManager";

using protocol::ListMessage;

// {"<kind>":{"type":"..."[,"id":"..."]
std::string openMessage(char const* kind, std::string const& listType, boost::optional<std::string> const& listId) {
    std::string text = "{";
    orv::json::writeString(text, kind);
    text += ":{";
    orv::json::writeString(text, utils::str::type);
    text += ':';
    orv::json::writeString(text, listType);
    if (listId) {
        text += ',';
        orv::json::writeString(text, utils::str::id);
        text += ':';
        orv::json::writeString(text, *listId);
    }
    return text;
}

void addCookie(std::string& text, std::string const& cookie) {
    if (cookie.empty()) return;
    text += ',';
    orv::json::writeString(text, utils::str::cookie);
    text += ':';
    orv::json::writeString(text, cookie);
}

}  // namespace

bool ResponseManager::sendListMessage(std::string const& listType, ListMessage::type kind, Emitter& source,
                                      std::string const& cookie, boost::optional<std::string> const& listId,
                                      std::string const& to) {
    if (!source.hasMore() &&
        (kind == ListMessage::listAdd || kind == ListMessage::listChange || kind == ListMessage::listRemove))
        return true;
    if (kind == ListMessage::listRemoveAll) kind = ListMessage::listAll;
    std::string const usedCookie =
        (kind == ListMessage::listElements || kind == ListMessage::listAdd) ? cookie : std::string();
    bool const chunked = kind == ListMessage::listAll || kind == ListMessage::listElements;

    std::vector<std::string> messages;
    char const* elementKind = ListMessage::name(kind);
    if (chunked) {
        std::string header = openMessage(ListMessage::name(kind), listType, listId);
        addCookie(header, usedCookie);
        header += "}}";
        messages.push_back(std::move(header));
        elementKind = ListMessage::name(ListMessage::listChunk);
    }
    if (!elementKind) elementKind = ListMessage::name(ListMessage::listAll);

    // A chunked reply always carries at least one chunk, the one with "last".
    bool first = true;
    while (first || source.hasMore()) {
        first = false;
        std::string text = openMessage(elementKind, listType, listId);
        text += ',';
        orv::json::writeString(text, utils::str::elements);
        text += ":[";
        std::size_t const emptySize = text.size();
        std::string element;
        while (source.hasMore()) {
            element.clear();
            source.writeElement(element);
            if (emptySize + element.size() + st_closingRoom > st_maxMessageSize) {
                ORV_LOG(2) << st_tag << "::sendListMessage: skipping a " << listType << " element of " << element.size()
                           << " bytes: it does not fit into one message";
                source.next();
                continue;
            }
            if (text.size() + element.size() + st_closingRoom > st_maxMessageSize) break;
            if (text.size() != emptySize) text += ',';
            text += element;
            source.next();
        }
        if (!chunked && text.size() == emptySize && !source.hasMore()) {
            // Only oversized elements were left: nothing to say.
            if (!messages.empty()) break;
            return true;
        }
        text += ']';
        if (chunked) {
            if (!source.hasMore()) text += ",\"last\":true";
        } else {
            addCookie(text, usedCookie);
        }
        text += "}}";
        messages.push_back(std::move(text));
    }
    return prv_sendMessages(messages, kind == ListMessage::listAll ? to : std::string());
}

bool ResponseManager::sendMessage(std::string const& name, CustomJsonEmitter const& body, std::string const& cookie,
                                  std::string const& to) {
    std::string text;
    {
        orv::json::Object message(text);
        orv::json::Object members = message.beginObject(name);
        body.write(members);
        if (!cookie.empty()) members.addString(utils::str::cookie, cookie);
    }
    return prv_sendMessages({text}, to);
}

bool ResponseManager::sendRequestError(std::string const& request, char const* error, std::string const& cookie,
                                       std::string const& to) {
    std::string text;
    {
        orv::json::Object message(text);
        orv::json::Object members = message.beginObject("requestError");
        members.addString("request", request);
        members.addString("error", error);
        if (!cookie.empty()) members.addString(utils::str::cookie, cookie);
    }
    return prv_sendMessages({text}, to);
}

char const* ResponseManager::storageError(int resultCode) {
    return orv::db::isFull(resultCode) ? "StorageFull" : "StorageError";
}

void ResponseManager::release() {
    m_holding = false;
    std::vector<std::pair<std::string, std::string>> held;
    held.swap(m_held);
    for (auto const& [message, to] : held) m_send(message, to);
}

void ResponseManager::drop() {
    m_holding = false;
    if (!m_held.empty()) ORV_LOG(5) << st_tag << "::drop - " << m_held.size() << " replies of a failed request dropped";
    m_held.clear();
}

bool ResponseManager::prv_sendMessages(std::vector<std::string> const& messages, std::string const& to) {
    ORV_LOG(5) << st_tag << "::prv_sendMessages - Sending " << messages.size() << " JSON messages to "
               << (to.empty() ? std::string("all") : to);
    if (m_holding) {
        for (std::string const& message : messages) m_held.emplace_back(message, to);
        return true;
    }
    bool sent = true;
    for (std::string const& message : messages) {
        if (!m_send(message, to)) sent = false;
    }
    return sent;
}

}  // namespace tuq::core
