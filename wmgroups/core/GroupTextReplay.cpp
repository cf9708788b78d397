#include "wmgroups/core/GroupTextReplay.h"

#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/str.h"

namespace tuq::core {

namespace {
char const st_tag[] = "TUQ::core::GroupTextReplay";
}  // namespace

std::string GroupTextReplay::mark() const {
    try {
        orv::db::CachedStatement statement(m_core.getDatabaseManager().database(),
                                           "select rowid, Time from TUQRecords order by rowid desc limit 1");
        orv::db::Executor executor(statement);
        if (!executor.nextRow()) return "0:";
        std::int64_t const row = executor.getInt64();
        return std::to_string(row) + ":" + std::to_string(executor.getInt64());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << st_tag << ": Can't read the newest record: " << e.what();
        return std::string();
    }
}

boost::optional<std::int64_t> GroupTextReplay::prv_markedRecord(std::string const& mark) const {
    std::string::size_type const colon = mark.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 19 || mark.size() - colon > 20) return boost::none;
    std::string const row = mark.substr(0, colon);
    std::string const time = mark.substr(colon + 1);
    if (row.find_first_not_of("0123456789") != std::string::npos ||
        time.find_first_not_of("0123456789") != std::string::npos)
        return boost::none;
    std::int64_t const marked = std::stoll(row);
    if (marked == 0) return marked;
    if (time.empty()) return boost::none;
    orv::db::CachedStatement statement(m_core.getDatabaseManager().database(),
                                       "select count(*) from TUQRecords where rowid = @row and Time = @time");
    orv::db::Executor executor(statement);
    executor.bindInt64("@row", marked).bindInt64("@time", std::stoll(time));
    if (executor.requireRow().getInt64() == 0) return boost::none;
    return marked;
}

boost::optional<std::string> GroupTextReplay::remainder(std::string const& json, std::string const& mark) const {
    try {
        orv::json::parser::Value const value(json);
        auto const& top = value.asObject();
        if (top.empty() || top.begin()->key != "groupMessageSend") return json;
        auto const& request = top.begin()->value->asObject();
        auto const conversation =
            m_core.getChatManager().getConversationByUri(request.get(utils::str::conversationMessagesUri).asString());
        boost::optional<std::int64_t> const marked = prv_markedRecord(mark);
        if (!marked) return json;
        std::uint32_t tableId = 0;
        database::DatabaseManager& database = m_core.getDatabaseManager();
        if (!conversation ||
            !database.findTableId(conversation->groupId, database::GroupTableName::Conversation + conversation->name,
                                  tableId))
            return json;
        // A text record's value is its kind byte, then the text.
        orv::db::CachedStatement statement(
            database.database(),
            "select count(*) from TUQRecords where rowid > @mark and GroupId = @group and TableId = @table and "
            "PinAuthor = @pin and substr(cast(Value as text), 2) = @text");
        orv::db::Executor executor(statement);
        executor.bindInt64("@mark", *marked)
            .bindUInt("@group", conversation->groupId)
            .bindUInt("@table", tableId)
            .bindString("@pin", orv::pin::Pin(m_core.getProfile().m_pin).text())
            .bindString("@text", request.get(utils::str::message).asString());
        if (executor.requireRow().getInt64() == 0) return json;
        return boost::none;
    } catch (orv::json::parser::exception const&) {
        return json;
    } catch (std::exception const& e) {
        ORV_LOG(3) << st_tag << ": Can't tell whether an earlier run stored a text: " << e.what();
        return json;
    }
}

}  // namespace tuq::core
