#include "testing/phone/SlowDisk.h"

#include "testing/phone/Phone.h"

#include <string>

namespace pav::testing::phone {

void slowDisk(Phone& phone, unsigned microseconds) {
    phone.preload(SLOWSYNC_LIBRARY);
    phone.setServiceVariable("PAV_SLOW_SYNC_US", std::to_string(microseconds));
}

}  // namespace pav::testing::phone
