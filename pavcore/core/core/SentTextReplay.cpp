#include "pavcore/core/core/SentTextReplay.h"

#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/escape.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <vector>

namespace pav::core {

namespace {

char const* const className = "pav::core::SentTextReplay";
using Type = data::TextMessage::Type;

// Outbound texts of the type and content stored after the mark, in one conversation or (0) any.
bool storedAfter(db::MasterDb& database, std::int64_t mark, std::int64_t conversationId, Type::type type,
                 std::string const& content) {
    orv::db::CachedStatement statement(
        database.m_database,
        "select count(*) from TextMessages where TextMessageId > @mark and IsInbound = 0 and Type = @type and "
        "Content = @content and (@conversation = 0 or ConversationId = @conversation)");
    orv::db::Executor executor(statement);
    executor.bindInt64("@mark", mark)
        .bindInt("@type", type)
        .bindString("@content", content)
        .bindInt64("@conversation", conversationId);
    return executor.requireRow().getInt64() > 0;
}

// The request text with "to" holding only these recipients.
std::string withRecipients(std::string const& name, orv::json::parser::Object const& request,
                           std::vector<std::string> const& to) {
    std::string out = "{";
    orv::json::writeString(out, name);
    out += ":{";
    bool first = true;
    for (auto const& member : request) {
        if (!first) out += ',';
        first = false;
        orv::json::writeString(out, member.key);
        out += ':';
        if (member.key != "to") {
            member.value->write(out);
            continue;
        }
        out += '[';
        for (std::size_t i = 0; i < to.size(); ++i) {
            if (i > 0) out += ',';
            orv::json::writeString(out, to[i]);
        }
        out += ']';
    }
    return out + "}}";
}

}  // namespace

std::string SentTextReplay::mark() const {
    try {
        orv::db::CachedStatement statement(
            m_database.m_database,
            "select TextMessageId, ExternalId from TextMessages order by TextMessageId desc limit 1");
        orv::db::Executor executor(statement);
        if (!executor.nextRow()) return "0:";
        std::int64_t const id = executor.getInt64();
        boost::optional<std::int64_t> const externalId = executor.getOptionalInt64();
        return std::to_string(id) + ":" + (externalId ? std::to_string(*externalId) : std::string());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Can't read the newest text message id: " << e.what();
        return std::string();
    }
}

boost::optional<std::int64_t> SentTextReplay::prv_markedText(std::string const& mark) const {
    std::string::size_type const colon = mark.find(':');
    if (colon == std::string::npos || colon == 0) return boost::none;
    std::string const id = mark.substr(0, colon);
    std::string const externalId = mark.substr(colon + 1);
    auto const number = [](std::string const& text, bool sign) {
        std::string::size_type const from = sign && !text.empty() && text[0] == '-' ? 1 : 0;
        return text.size() > from && text.size() < 20 &&
               text.find_first_not_of("0123456789", from) == std::string::npos;
    };
    if (!number(id, false) || (!externalId.empty() && !number(externalId, true))) return boost::none;
    std::int64_t const text = std::stoll(id);
    if (text == 0) return text;
    orv::db::CachedStatement statement(
        m_database.m_database,
        "select count(*) from TextMessages where TextMessageId = @id and ExternalId is @external");
    orv::db::Executor executor(statement);
    executor.bindInt64("@id", text);
    if (externalId.empty())
        executor.bindNull("@external");
    else
        executor.bindInt64("@external", std::stoll(externalId));
    if (executor.requireRow().getInt64() == 0) return boost::none;
    return text;
}

boost::optional<std::string> SentTextReplay::remainder(std::string const& json, std::string const& mark) const {
    try {
        orv::json::parser::Value const value(json);
        auto const& top = value.asObject();
        if (top.empty()) return json;
        std::string const& name = top.begin()->key;
        if (name != "textMessage" && name != "pingMessage") return json;
        auto const& request = top.begin()->value->asObject();
        bool const ping = name == "pingMessage";
        std::string const text = ping ? std::string() : request.get("text").asString();
        boost::optional<std::int64_t> const marked = prv_markedText(mark);
        if (!marked) return json;
        std::int64_t const after = *marked;
        auto const broadcast = request.find("broadcast");
        if (broadcast != request.end() && broadcast->value->asScalar().asBool())
            return storedAfter(m_database, after, 0, Type::Broadcast, text) ? boost::none
                                                                            : boost::optional<std::string>(json);
        std::vector<std::string> rest;
        auto const& to = request.get("to").asArray();
        for (auto const& element : to) {
            std::string const& uri = element.asString();
            try {
                data::Conversation const conversation =
                    data::Conversation::lookupByUri(m_database, data::Uri::parse(uri));
                if (storedAfter(m_database, after, conversation.id, ping ? Type::Ping : Type::Text, text)) continue;
            } catch (data::invalid_uri const&) {
            } catch (orv::db::db_error const&) {
                // The handler meets the same and says so.
            }
            rest.push_back(uri);
        }
        if (rest.empty()) return boost::none;
        if (rest.size() == to.size()) return json;
        return withRecipients(name, request, rest);
    } catch (orv::json::parser::exception const&) {
        return json;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Can't tell what of a request an earlier run stored: " << e.what();
        return json;
    }
}

}  // namespace pav::core
