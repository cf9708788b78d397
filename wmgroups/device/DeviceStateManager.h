// Follows the navigator's memory level and gives SQLite's cache memory back when memory is low.
#ifndef TUQ_DEVICE_DEVICESTATEMANAGER_H
#define TUQ_DEVICE_DEVICESTATEMANAGER_H

#include "runtime/pps/Connection.h"

#include <cstdint>

namespace tuq::device {

class DeviceStateManager final : public orv::pps::Connection {
public:
    // Read only, delta mode.
    DeviceStateManager(orv::io::AsyncLoop& loop, orv::pps::Path const& path, orv::os::Permissions const& permissions);

    std::int32_t m_memoryLevel = 0;

protected:
    void onObject(orv::pps::Object const& object) override { pro_handleFrame(object); }

private:
    void pro_handleFrame(orv::pps::Object const& object);
    void prv_handleMemoryLevel();
    void prv_freeDatabaseMemory();
};

}  // namespace tuq::device

#endif
