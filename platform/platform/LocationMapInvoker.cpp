#include "platform/platform/LocationMapInvoker.h"

namespace wm::platform {

namespace {
QList<QVariantMap> st_invocations;
}

void LocationMapInvoker::go() {
    st_invocations.append({{"locationLatitude", m_latitude},
                           {"locationLongitude", m_longitude},
                           {"locationName", m_name},
                           {"geocodeLocationEnabled", m_geocode}});
}

QList<QVariantMap> LocationMapInvoker::invocations() { return st_invocations; }
void LocationMapInvoker::clearInvocations() { st_invocations.clear(); }

}  // namespace wm::platform
