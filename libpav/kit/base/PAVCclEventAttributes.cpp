#include "pav_ccl/PAVCclEventAttributes.h"

#include "platform/ccl/ccl.h"

namespace pav_ccl {

PAVCclEventAttributes::PAVCclEventAttributes() : m_keys(ccl_event_keys_create()) {}

PAVCclEventAttributes::~PAVCclEventAttributes() { ccl_event_keys_delete(m_keys); }

void PAVCclEventAttributes::add(const QString& key, const QString& value) {
    ccl_event_keys_add(m_keys, key.toUtf8().constData(), value.toUtf8().constData(), 0);
}

}  // namespace pav_ccl
