#include "wmgroups/qmt/ReportsLetGo.h"

#include "runtime/log/SlogHelper.h"

#include <utility>

namespace tuq::qmt {

ReportsLetGo::ReportsLetGo(std::string tag, TakeAgain takeAgain)
    : m_tag(std::move(tag)), m_takeAgain(std::move(takeAgain)) {}

void ReportsLetGo::letGo() {
    if (m_letGo++ == 0) {
        m_tries = 0;
        ORV_LOG(3) << m_tag << ": The store can't take delivery reports now; letting them go, to send their "
                   << "messages again once it takes them (tried every " << st_retryMs << " ms)";
    }
    if (m_schedule)
        prv_arm();
    else
        prv_try();
}

void ReportsLetGo::prv_try() {
    m_armed = false;
    if (m_letGo == 0) return;
    ++m_tries;
    bool taken = false;
    {
        orv::log::SaidOnce::Try const trying(m_said);
        taken = m_takeAgain();
    }
    if (!taken) {
        prv_arm();
        return;
    }
    m_said.clear();
    ORV_LOG(3) << m_tag << ": The store takes delivery reports again after " << m_tries
               << (m_tries == 1 ? " try" : " tries") << "; sent again the messages of the " << m_letGo << " it let go";
    m_letGo = 0;
}

void ReportsLetGo::prv_arm() {
    if (m_armed || !m_schedule || m_letGo == 0) return;
    m_armed = true;
    m_schedule(
        [weak = m_alive.weak()] {
            auto const self = weak.lock();
            if (self) self->prv_try();
        },
        boost::posix_time::milliseconds(st_retryMs));
}

}  // namespace tuq::qmt
