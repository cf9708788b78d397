#include "runtime/pps/detail/assemble.h"

#include "platform/pps/ppsparse.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/exceptions.h"

#define ASSEMBLE_LOG ORV_LOG(3) << "orv::pps::detail::assemble: "

namespace orv::pps::detail {

namespace {

std::string text(char const* piece) { return piece ? piece : ""; }

// "@name[.clientId]" into a new object; null (logged) when it does not fit.
std::unique_ptr<Object> parseName(std::string const& objectName, Object::State::type state, bool withClientId) {
    if (objectName.empty() || objectName[0] != '@') {
        ASSEMBLE_LOG << "Received invalid object name syntax: '" << objectName << "'";
        return nullptr;
    }
    auto dot = objectName.find('.');
    std::string name = objectName.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
    if (name.empty()) {
        ASSEMBLE_LOG << "Received object with empty name";
        return nullptr;
    }
    std::string clientId = dot == std::string::npos || !withClientId ? "" : objectName.substr(dot + 1);
    return std::make_unique<Object>(name, clientId, state);
}

bool hasRequest(Object const& object) {
    using Name = Attribute::Name;
    return (object.get(Name::msg) && object.get(Name::dat)) || (object.get(Name::res) && object.get(Name::id));
}

}  // namespace

std::unique_ptr<Object> assemble(char* frame, bool server) {
    std::unique_ptr<Object> object;
    char* cursor = frame;
    pps_attrib_t info;
    for (;;) {
        int result = ppsparse(&cursor, nullptr, nullptr, &info, 0);
        std::string const objectName = text(info.obj_name);
        switch (result) {
        case PPS_END:
            if (!object) ASSEMBLE_LOG << "Missing object header";
            return object;
        case PPS_OBJECT:
            object =
                parseName(objectName, (info.flags & PPS_PURGED) ? Object::State::Purged : Object::State::Updated, true);
            if (!object) return nullptr;
            break;
        case PPS_OBJECT_CREATED:
            if (!server) {
                object = parseName(objectName, Object::State::Created, true);
                if (!object) return nullptr;
                break;
            }
            try {
                auto process = boost::shared_ptr<RemoteProcess>(new RemoteProcess(objectName));
                object = std::make_unique<Object>(process->m_name, process->m_clientId, Object::State::Created);
                object->m_remoteProcess = process;
            } catch (read_error const& e) {
                ASSEMBLE_LOG << "Unable to parse RemoteProcess information: " << e.what();
                return nullptr;
            }
            break;
        case PPS_OBJECT_DELETED:
            object = parseName(objectName, Object::State::Deleted, true);
            if (!object) return nullptr;
            break;
        case PPS_OBJECT_TRUNCATED:
            object = parseName(objectName, Object::State::Truncated, false);
            if (!object) return nullptr;
            break;
        case PPS_DELTA_PURGED:
            object = parseName(objectName, Object::State::DeltaBufferPurged, false);
            if (!object) return nullptr;
            break;
        case PPS_ATTRIBUTE:
        case PPS_ATTRIBUTE_DELETED: {
            std::string name = text(info.attr_name);
            if (name.empty()) {
                ASSEMBLE_LOG << "Received attribute with empty name";
                return nullptr;
            }
            if (!object) {
                ASSEMBLE_LOG << "Received attribute before the object header: " << name;
                return nullptr;
            }
            auto flags = Attribute::Flags::None;
            if (result == PPS_ATTRIBUTE_DELETED) flags = flags | Attribute::Flags::Delete;
            if (info.options & PPS_NOPERSIST) flags = flags | Attribute::Flags::NoPersist;
            if (info.options & PPS_ITEM) flags = flags | Attribute::Flags::ListItem;
            object->add(std::make_unique<Attribute>(name, text(info.encoding), text(info.value), flags));
            break;
        }
        default: ASSEMBLE_LOG << "Received invalid syntax(" << result << ")" << text(info.line); return nullptr;
        }
    }
}

std::unique_ptr<Object> assembleServerFrame(char* frame) {
    std::unique_ptr<Object> object = assemble(frame, true);
    if (!object) return nullptr;
    switch (object->m_state) {
    case Object::State::Updated:
        if (!hasRequest(*object)) {
            ASSEMBLE_LOG << "Frame missing required msg/dat or res/id attributes:\n" << *object;
            return nullptr;
        }
        break;
    case Object::State::Created:
    case Object::State::Deleted:
    case Object::State::DeltaBufferPurged: break;
    default:
        ASSEMBLE_LOG << "Received object state " << object->m_state
                     << " that is not supported by a pps server object in server mode";
        return nullptr;
    }
    if (object->m_state != Object::State::DeltaBufferPurged && object->m_clientId.empty()) {
        ASSEMBLE_LOG << "Missing required client identifier";
        return nullptr;
    }
    return object;
}

std::unique_ptr<Object> assembleClientFrame(char* frame) {
    std::unique_ptr<Object> object = assemble(frame, false);
    if (!object) return nullptr;
    switch (object->m_state) {
    case Object::State::Updated:
        if (!hasRequest(*object)) {
            ASSEMBLE_LOG << "Frame missing required msg/dat or res/id attributes:\n" << *object;
            return nullptr;
        }
        break;
    case Object::State::Created:
    case Object::State::Deleted:
    case Object::State::DeltaBufferPurged: break;
    default:
        ASSEMBLE_LOG << "Received object state " << object->m_state
                     << " that is not supported by a pps server object in client mode";
        return nullptr;
    }
    return object;
}

}  // namespace orv::pps::detail
