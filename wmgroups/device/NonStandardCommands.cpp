#include "wmgroups/device/NonStandardCommands.h"

#include "runtime/json/Object.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupMember.h"
#include "wmgroups/data/vocabulary.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/device/CoreDebugTargets.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

namespace tuq::device {

namespace {

char const st_tag[] = "TUQ::device::NonStandardCommands";

// The arguments do not fit the command: the reply carries its usage text.
struct bad_param {};

// A group id: a decimal unsigned 32-bit number, digits only.
std::uint32_t readGroupId(std::string const& text) {
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw bad_param();
    unsigned long long const value = std::stoull(text);
    if (value > std::numeric_limits<std::uint32_t>::max()) throw bad_param();
    return static_cast<std::uint32_t>(value);
}

std::string hex(std::uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(value));
    return buffer;
}

// Debug commands must not reach files outside the service's own data.
boost::filesystem::path underDataDir(std::string const& text, boost::filesystem::path const& dataDir) {
    boost::filesystem::path const root = boost::filesystem::canonical(dataDir);
    boost::filesystem::path const path = boost::filesystem::canonical(text);
    auto const mismatch = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    if (mismatch.first != root.end() || mismatch.second == path.end())
        throw utils::tuq_error("path is not under the data directory");
    return path;
}

}  // namespace

struct NonStandardCommands::Command {
    char const* name;
    char const* handlerName;
    Handler handler;
    std::size_t count;
    bool groupIdFirst;
    char const* usage;
};

NonStandardCommands::Command const NonStandardCommands::st_commands[] = {
    {"group-list", "prv_handleGroupList", &NonStandardCommands::prv_handleGroupList, 0, false, "group-list"},
    {"group-add", "prv_handleGroupAdd", &NonStandardCommands::prv_handleGroupAdd, 2, false,
     "group-add <name> <description>"},
    {"group-delete", "prv_handleGroupDelete", &NonStandardCommands::prv_handleGroupDelete, 1, true,
     "group-delete <group-id>"},
    {"member-list", "prv_handleMemberList", &NonStandardCommands::prv_handleMemberList, 1, true,
     "member-list <group-id>"},
    {"member-add", "prv_handleMemberAdd", &NonStandardCommands::prv_handleMemberAdd, 3, true,
     "member-add <groupId> <pin> <name>"},
    {"conv-list", "prv_handleConvList", &NonStandardCommands::prv_handleConvList, 1, true, "conv-list <groupId>"},
    {"conv-add", "prv_handleConvAdd", &NonStandardCommands::prv_handleConvAdd, 2, true, "conv-add <groupId> <name>"},
    {"conv-edit", "prv_handleConvEdit", &NonStandardCommands::prv_handleConvEdit, 3, true,
     "conv-edit <groupId> <conv-name> <keep-messages-for>"},
    {"msg-list", "prv_handleMsgList", &NonStandardCommands::prv_handleMsgList, 2, true,
     "msg-list <groupId> <conv-name>"},
    {"msg-add", "prv_handleMsgAdd", &NonStandardCommands::prv_handleMsgAdd, 4, true,
     "msg-add <groupId> <conv-name> <msg> [from]"},
    {"tables", "prv_handleTableList", &NonStandardCommands::prv_handleTableList, 1, true, "tables <groupId>"},
    {"table", "prv_handleTableView", &NonStandardCommands::prv_handleTableView, 2, true,
     "table <groupId> <table-name>"},
    {"share-pic", "prv_handleSharePic", &NonStandardCommands::prv_handleSharePic, 3, true,
     "share-pic <groupId> <picturePath> <caption>"},
};

NonStandardCommands::NonStandardCommands(core::Core& core, PpsServer::CommandHandler& commandHandler,
                                         std::string ownPin, boost::filesystem::path dataDir, orv::io::Clock clock,
                                         std::unique_ptr<DebugTargets> targets)
    : m_clock(std::move(clock)),
      m_core(core),
      m_ownPin(std::move(ownPin)),
      m_dataDir(std::move(dataDir)),
      m_targets(targets ? std::move(targets) : std::make_unique<CoreDebugTargets>(core)) {
    commandHandler = [this](std::string const& name, orv::json::parser::Value const& arguments, std::string& reply) {
        return prv_handleCommand(name, arguments, reply);
    };
}

NonStandardCommands::~NonStandardCommands() = default;

bool NonStandardCommands::prv_handleCommand(std::string const& name, orv::json::parser::Value const& arguments,
                                            std::string& reply) {
    ORV_LOG(5) << "NonStandardCommands::prv_handleCommand";
    Command const* command = nullptr;
    for (Command const& row : st_commands)
        if (name == row.name) {
            command = &row;
            break;
        }
    if (!command) {
        ORV_LOG(2) << "Unknown non-standard command - " << orv::json::shownName(name);
        return false;
    }
    ORV_LOG(5) << "NonStandardCommands::" << command->handlerName;
    reply.clear();
    orv::json::Object top(reply);
    orv::json::Object result = top.beginObject(name);
    try {
        orv::json::parser::Array const& values = arguments.asArray();
        if (values.size() != command->count) throw bad_param();
        Arguments texts;
        for (orv::json::parser::Value const& value : values) texts.texts.push_back(value.asString());
        if (command->groupIdFirst) texts.groupId = readGroupId(texts.texts.front());
        (this->*command->handler)(texts, result);
    } catch (bad_param const&) {
        result.addString("usage", command->usage);
    } catch (std::exception const& error) {
        ORV_LOG(3) << st_tag << "::prv_handleCommand: " << name << ": " << error.what();
        result.addString("exception", error.what());
    }
    return true;
}

void NonStandardCommands::prv_handleGroupList(Arguments const&, orv::json::Object& result) {
    std::vector<std::unique_ptr<data::Group>> groups;
    m_core.getDatabaseManager().readGroups(groups);
    for (auto const& group : groups) {
        orv::json::Object entry = result.beginObject(std::to_string(group->id));
        entry.addString("name", group->displayName);
        entry.addString("groupUri", group->uri);
        entry.addString("uniqueName", group->uniqueName);
        entry.addString("description", group->description);
        entry.addString("admin", m_targets->isAdmin(*group) ? "true" : "false");
        entry.addString("allowNonAdminToInvite", m_targets->allowNonAdminToInvite(*group) ? "true" : "false");
    }
}

void NonStandardCommands::prv_handleGroupAdd(Arguments const& arguments, orv::json::Object& result) {
    auto const group = m_targets->createGroup(arguments.texts[0], arguments.texts[1]);
    if (group) {
        result.addString("result", "success");
        result.addString("group-id", std::to_string(group->id));
    } else {
        result.addString("result", "failed");
    }
}

void NonStandardCommands::prv_handleGroupDelete(Arguments const& arguments, orv::json::Object& result) {
    auto const group = m_targets->getGroup(arguments.groupId);
    if (!group) return result.addString("result", "bad GroupID");
    result.addString("result", m_targets->deleteGroup(*group) ? "success" : "failed");
}

void NonStandardCommands::prv_handleMemberList(Arguments const& arguments, orv::json::Object& result) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (!database.getGroup(arguments.groupId)) return result.addString("result", "bad GroupID");
    std::vector<data::GroupMember> members;
    database.listGroupMembers(arguments.groupId, members);
    for (data::GroupMember const& member : members) {
        ORV_LOG(5) << "Looking for pin=" << member.pin.text();
        orv::json::Object entry = result.beginObject(member.pin.text());
        entry.addString("uri", utils::Uri::makeGroupContactUri(member.pin.text()));
        if (auto const contact = database.getContact(member.pin)) entry.addString("name", contact->displayName);
    }
}

void NonStandardCommands::prv_handleMemberAdd(Arguments const& arguments, orv::json::Object& result) {
    data::Contact const contact(arguments.texts[2], utils::pin::fromString(arguments.texts[1]), boost::none,
                                boost::none, false);
    auto const group = m_targets->getGroup(arguments.groupId);
    if (!group) return result.addString("result", "bad GroupID");
    result.addString("result", m_targets->addGroupMember(*group, contact) ? "success" : "failed");
}

void NonStandardCommands::prv_handleConvList(Arguments const& arguments, orv::json::Object& result) {
    for (auto const& conversation : m_targets->listConversations(arguments.groupId))
        result.addString(conversation.first, conversation.second);
}

void NonStandardCommands::prv_handleConvAdd(Arguments const& arguments, orv::json::Object& result) {
    auto const group = m_targets->getGroup(arguments.groupId);
    if (!group) return result.addString("result", "bad GroupID");
    m_targets->startConversation(group->uri, arguments.texts[1]);
    result.addString("result", "success");
}

void NonStandardCommands::prv_handleConvEdit(Arguments const& arguments, orv::json::Object& result) {
    if (!m_targets->hasConversation(arguments.groupId, arguments.texts[1]))
        return result.addString("error", "conversation not found");
    m_targets->setKeepMessagesFor(arguments.groupId, arguments.texts[1],
                                  data::keepMessagesFor::fromName(arguments.texts[2]));
    result.addString("result", "success");
}

void NonStandardCommands::prv_handleMsgList(Arguments const& arguments, orv::json::Object& result) {
    if (!m_targets->hasConversation(arguments.groupId, arguments.texts[1]))
        return result.addString("error", "conversation not found");
    for (DebugTargets::Message const& message : m_targets->listMessages(arguments.groupId, arguments.texts[1])) {
        orv::json::Object entry = result.beginObject(hex(message.timestamp) + "/" + message.sender.text());
        entry.addString("sender", utils::Uri::makeGroupContactUri(message.sender.text()));
        entry.addString("msg", message.text);
    }
}

void NonStandardCommands::prv_handleMsgAdd(Arguments const& arguments, orv::json::Object& result) {
    orv::pin::Pin const own = utils::pin::fromString(m_ownPin);
    DebugTargets::Message message;
    message.sender = arguments.texts[3].empty() ? own : utils::pin::fromString(arguments.texts[3]);
    if (!m_targets->hasConversation(arguments.groupId, arguments.texts[1]))
        return result.addString("error", "conversation not found");
    message.timestamp = m_clock.milliseconds();
    message.text = arguments.texts[2];
    message.incoming = message.sender != own;
    result.addString("result",
                     m_targets->storeMessage(arguments.groupId, arguments.texts[1], message) ? "success" : "failure");
}

void NonStandardCommands::prv_handleTableList(Arguments const& arguments, orv::json::Object& result) {
    if (!m_targets->getGroup(arguments.groupId)) return result.addString("result", "bad GroupID");
    database::SharedDatabase::TableList tables;
    m_core.getDatabaseManager().findTablesLike(arguments.groupId, "%", tables);
    orv::json::Array names = result.beginArray("names");
    for (auto const& table : tables) names.add(table.first);
}

void NonStandardCommands::prv_handleTableView(Arguments const& arguments, orv::json::Object& result) {
    if (!m_targets->getGroup(arguments.groupId)) return result.addString("result", "bad GroupID");
    auto const table = m_core.getDatabaseManager().getTable(arguments.groupId, arguments.texts[1]);
    if (!table) return result.addString("result", "table not found");
    std::vector<database::DatabaseGroupTable::RecordPtr> records;
    table->getRecords(records);
    orv::json::Array out = result.beginArray("records");
    for (auto const& record : records) {
        std::ostringstream text;
        text << *record;
        out.add(text.str());
    }
}

void NonStandardCommands::prv_handleSharePic(Arguments const& arguments, orv::json::Object& result) {
    ORV_LOG(5) << "NonStandardCommands::prv_handleSharePic"
               << " groupId=" << arguments.groupId << " picturePath=" << arguments.texts[1]
               << " caption=" << arguments.texts[2];
    auto const group = m_targets->getGroup(arguments.groupId);
    if (!group) return result.addString("result", "bad GroupID");
    boost::filesystem::path const path = underDataDir(arguments.texts[1], m_dataDir);
    result.addString("result",
                     m_targets->sharePicture(path.string(), arguments.texts[2], *group) ? "success" : "failure");
}

}  // namespace tuq::device
