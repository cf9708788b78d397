#include "runtime/pps/Publication.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Object.h"

#include <ostream>

namespace orv::pps {

Publication::Publication(io::AsyncLoop& loop, Path const& path, os::Permissions const& permissions,
                         ConnectionOptions const& options)
    : Connection(loop, path, File::Mode::ReadWrite, permissions, options) {
    connect();
}

Publication::~Publication() { close(); }

bool Publication::publish(std::unique_ptr<Object> object) {
    m_object = std::move(object);
    if (!connected()) connect();
    m_written = connected() && write(*m_object);
    return m_written;
}

void Publication::onConnected() {
    bool const again = m_openedBefore;
    m_openedBefore = true;
    if (m_object && !m_written && connected()) {
        if (again) ORV_LOG(5) << *this << ": Publishing again";
        m_written = write(*m_object);
    }
    if (again && m_returned) m_returned();
}

void Publication::print(std::ostream& out) const {
    out << "orv::pps::Publication[";
    pro_printDetails(out);
    out << "]";
}

}  // namespace orv::pps
