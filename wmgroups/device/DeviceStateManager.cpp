#include "wmgroups/device/DeviceStateManager.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tuq::device {

namespace {

char const st_tag[] = "TUQ::device::DeviceStateManager";
int constexpr st_releaseBytes = 200000;

// The whole text a signed 32-bit decimal, else 0.
std::int32_t toLevel(std::string const& text) {
    std::size_t const start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (start == text.size() || text.size() > 11) return 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
    }
    long long const value = std::strtoll(text.c_str(), nullptr, 10);
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<std::int32_t>(value);
}

orv::pps::ConnectionOptions deltaOptions() {
    orv::pps::ConnectionOptions options;
    options.deltaBufferSize = 2048;
    return options;
}

}  // namespace

DeviceStateManager::DeviceStateManager(orv::io::AsyncLoop& loop, orv::pps::Path const& path,
                                       orv::os::Permissions const& permissions)
    : orv::pps::Connection(loop, path, orv::pps::File::Mode::ReadDelta, permissions, deltaOptions()) {}

void DeviceStateManager::pro_handleFrame(orv::pps::Object const& object) {
    ORV_LOG(7) << st_tag << "::pro_handleFrame";
    if (object.m_state != orv::pps::Object::State::Updated) return;
    orv::pps::Attribute const* level = object.get("memory_level");
    if (!level) return;
    m_memoryLevel = toLevel(level->m_value);
    prv_handleMemoryLevel();
}

void DeviceStateManager::prv_handleMemoryLevel() {
    ORV_LOG(6) << st_tag << ": Received memory level: " << m_memoryLevel;
    if (m_memoryLevel == 0) return;
    if (m_memoryLevel >= 1 && m_memoryLevel <= 4) {
        ORV_LOG(5) << st_tag << ": Received memory level: " << m_memoryLevel;
        prv_freeDatabaseMemory();
        return;
    }
    ORV_LOG(2) << st_tag << ": Received unexpected memory level: " << m_memoryLevel;
}

void DeviceStateManager::prv_freeDatabaseMemory() {
    int const released = sqlite3_release_memory(st_releaseBytes);
    ORV_LOG(5) << st_tag << "::prv_freeDatabaseMemory: released " << released << " of requested " << st_releaseBytes;
}

}  // namespace tuq::device
