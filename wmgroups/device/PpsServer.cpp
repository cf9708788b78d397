#include "wmgroups/device/PpsServer.h"

#include "runtime/json/Object.h"
#include "runtime/json/escape.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/RemoteProcess.h"
#include "wmgroups/utils/str.h"

#include <limits>
#include <memory>

namespace tuq::device {

namespace {

char const st_tag[] = "TUQ::device::PpsServer";

orv::pps::ConnectionOptions serverOptions(bool batched) {
    orv::pps::ConnectionOptions options;
    options.deltaBufferSize = 0;
    // The requests waiting, up to a batch's worth, in one turn; alone, one per turn.
    options.readsPerSpin = batched ? 15 : 1;
    // A request the UI wrote outlives a run of the service that ends before it handled it.
    options.keepUntilHandled = true;
    return options;
}

bool isSecret(std::string const& key) {
    return key == utils::str::password || key == utils::str::securityAnswer || key == utils::str::securityResponse ||
           key == "adminPassword" || key == utils::str::setAdministratorPassword;
}

void writeRedacted(std::string& out, orv::json::parser::Value const& value);

void writeRedactedObject(std::string& out, orv::json::parser::Object const& object) {
    out += '{';
    bool first = true;
    for (auto const& member : object) {
        if (!first) out += ',';
        first = false;
        orv::json::writeString(out, member.key);
        out += ':';
        if (isSecret(member.key) && member.value->isScalar())
            orv::json::writeString(out, "<hidden len=" + std::to_string(member.value->asScalar().text().size()) + ">");
        else
            writeRedacted(out, *member.value);
    }
    out += '}';
}

void writeRedacted(std::string& out, orv::json::parser::Value const& value) {
    if (value.isObject()) {
        writeRedactedObject(out, value.asObject());
    } else if (value.isArray()) {
        out += '[';
        bool first = true;
        for (orv::json::parser::Value const& element : value.asArray()) {
            if (!first) out += ',';
            first = false;
            writeRedacted(out, element);
        }
        out += ']';
    } else {
        value.write(out);
    }
}

// Control characters would break the log line.
std::string printable(std::string const& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            static char const hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

char const* const PpsServer::st_messageName = "tuq-pps";
char const* const PpsServer::st_commandName = "tuq-nstd";

PpsServer::PpsServer(orv::io::AsyncLoop& loop, orv::pps::Path const& path, orv::os::Permissions const& permissions,
                     MessageCallback callback, orv::db::Batch* batch)
    : ServerConnection(loop, path, permissions, serverOptions(batch != nullptr)), m_callback(std::move(callback)) {
    // Raw frames may hold passwords: only the redacted form is logged.
    setFrameLogLevel(std::numeric_limits<int>::max());
    setBatch(batch);
    connect();
}

PpsServer::~PpsServer() = default;

std::string PpsServer::redacted(orv::json::parser::Object const& request) {
    std::string out;
    writeRedactedObject(out, request);
    return out;
}

bool PpsServer::send(std::string const& json, std::string const& clientId) {
    ORV_LOG(6) << st_tag << printable(json);
    using orv::pps::Attribute;
    return sendMessage(std::make_unique<Attribute>(Attribute::Name::msg, st_messageName),
                       std::make_unique<Attribute>(Attribute::Name::dat, Attribute::Encoding::json, json),
                       clientId) == SendResult::Sent;
}

void PpsServer::onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const& msg,
                          orv::pps::Attribute const& dat, orv::pps::Attribute const*) {
    if (dat.m_encoding != orv::pps::Attribute::Encoding::json) {
        ORV_LOG(3) << st_tag << ": Message type=" << msg.m_value
                   << " received specified incorrect encoding, expecting=" << orv::pps::Attribute::Encoding::json
                   << ", received='" << dat.m_encoding << "'";
        return;
    }
    bool const request = msg.m_value == st_messageName;
    bool const command = msg.m_value == st_commandName;
    if (!request && !command) {
        // The payload may hold a password: only its size is logged.
        ORV_LOG(2) << st_tag << ": Ignoring non-wmgroups message received, type=" << printable(msg.m_value)
                   << ": size=" << dat.m_value.size();
        return;
    }
    try {
        orv::json::parser::Value const value = orv::json::parser::Value::parse(dat.m_value);
        orv::json::parser::Object const& object = value.asObject();
        if (object.empty()) {
            ORV_LOG(2) << st_tag << ": Received empty JSON message: " << printable(dat.m_value);
            return;
        }
        if (request) {
            ORV_LOG(6) << st_tag << ": Received message from " << sender.m_clientId << ":\n"
                       << printable(redacted(object));
            m_callback(object, sender.m_clientId);
        } else {
            prv_handleCommand(sender.m_clientId, object);
        }
    } catch (orv::json::parser::exception const& error) {
        // Where the text fails and its size, never what the user wrote.
        ORV_LOG(2) << st_tag << ": Error parsing JSON message: " << printable(orv::json::parser::loggable(error))
                   << "; size=" << dat.m_value.size();
    }
}

void PpsServer::prv_handleCommand(std::string const& clientId, orv::json::parser::Object const& object) {
    auto const& command = *object.begin();
    std::string reply;
    if (!m_commandHandler || !m_commandHandler(command.key, *command.value, reply)) {
        reply.clear();
        {
            orv::json::Object error(reply);
            error.addString("Error", "Unknown command " + command.key);
        }
        ORV_LOG(2) << st_tag << ": Error handling non-standard command received from '" << clientId << "'";
    }
    if (send(reply, clientId))
        ORV_LOG(6) << st_tag << ": Finished handling command " << printable(command.key);
    else
        ORV_LOG(2) << st_tag << ": Error sending json!";
}

}  // namespace tuq::device
