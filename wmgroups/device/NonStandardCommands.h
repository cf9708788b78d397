// Debug text commands written into the UI's PPS object as "tuq-nstd": list and create groups,
// members and chats, list and add chat messages, dump a group's tables and share a picture. Every
// known command gets one JSON reply, also when it fails.
#ifndef TUQ_DEVICE_NONSTANDARDCOMMANDS_H
#define TUQ_DEVICE_NONSTANDARDCOMMANDS_H

#include "runtime/io/Clock.h"
#include "wmgroups/device/DebugTargets.h"
#include "wmgroups/device/PpsServer.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::json {
class Object;
namespace parser {
class Value;
}
}  // namespace orv::json
namespace tuq::core {
class Core;
}

namespace tuq::device {

class NonStandardCommands {
public:
    // Installs itself as the server's command handler (PpsServer::m_commandHandler). Paths the
    // commands take must lie under dataDir once canonicalised. Without targets the core's managers
    // are used. The clock stamps the messages of msg-add.
    NonStandardCommands(core::Core& core, PpsServer::CommandHandler& commandHandler, std::string ownPin,
                        boost::filesystem::path dataDir, orv::io::Clock clock,
                        std::unique_ptr<DebugTargets> targets = nullptr);
    ~NonStandardCommands();
    NonStandardCommands(NonStandardCommands const&) = delete;
    NonStandardCommands& operator=(NonStandardCommands const&) = delete;

    orv::io::Clock const m_clock;

    // The texts of one command: its arguments, and the group id parsed from the first when it takes one.
    struct Arguments {
        std::vector<std::string> texts;
        std::uint32_t groupId = 0;
    };

private:
    // True when the name is a command; the reply is then filled.
    bool prv_handleCommand(std::string const& name, orv::json::parser::Value const& arguments, std::string& reply);
    using Handler = void (NonStandardCommands::*)(Arguments const&, orv::json::Object&);
    struct Command;
    static Command const st_commands[];

    void prv_handleGroupList(Arguments const& arguments, orv::json::Object& result);
    void prv_handleGroupAdd(Arguments const& arguments, orv::json::Object& result);
    void prv_handleGroupDelete(Arguments const& arguments, orv::json::Object& result);
    void prv_handleMemberList(Arguments const& arguments, orv::json::Object& result);
    void prv_handleMemberAdd(Arguments const& arguments, orv::json::Object& result);
    void prv_handleConvList(Arguments const& arguments, orv::json::Object& result);
    void prv_handleConvAdd(Arguments const& arguments, orv::json::Object& result);
    void prv_handleConvEdit(Arguments const& arguments, orv::json::Object& result);
    void prv_handleMsgList(Arguments const& arguments, orv::json::Object& result);
    void prv_handleMsgAdd(Arguments const& arguments, orv::json::Object& result);
    void prv_handleTableList(Arguments const& arguments, orv::json::Object& result);
    void prv_handleTableView(Arguments const& arguments, orv::json::Object& result);
    void prv_handleSharePic(Arguments const& arguments, orv::json::Object& result);

    core::Core& m_core;
    std::string m_ownPin;
    boost::filesystem::path m_dataDir;
    std::unique_ptr<DebugTargets> m_targets;
};

}  // namespace tuq::device

#endif
