// The delivery reports (and dequeues) of a persisted queue that its store could not record (a full
// disk, an I/O error): nothing is kept of them, as the store keeps each message's row as it was, so
// that the message goes again and its members, who drop the copy, report it again. The first one
// starts a wait, said in one line: the reports after it are let go untried, and every second every
// message handed to the transport is sent again (the take-again, which stops at the first the store
// refuses, its error said once); once that goes, one line says how many were let go: the messages
// go at once, not at their retry.
#ifndef TUQ_QMT_REPORTSLETGO_H
#define TUQ_QMT_REPORTSLETGO_H

#include "runtime/algorithm/Liveness.h"
#include "runtime/log/SaidOnce.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace tuq::qmt {

class ReportsLetGo {
public:
    using Schedule = std::function<void(std::function<void()>, boost::posix_time::time_duration)>;
    // False when the store refused it.
    using TakeAgain = std::function<bool()>;

    static constexpr long st_retryMs = 1000;

    ReportsLetGo(std::string tag, TakeAgain takeAgain);
    ReportsLetGo(ReportsLetGo const&) = delete;
    ReportsLetGo& operator=(ReportsLetGo const&) = delete;

    // Without one, the take-again is tried with the next report let go.
    void setSchedule(Schedule schedule) { m_schedule = std::move(schedule); }
    // A report the store refused, or one that comes while others were let go.
    void letGo();
    bool waiting() const { return m_letGo > 0; }
    std::size_t count() const { return m_letGo; }

private:
    void prv_try();
    void prv_arm();

    std::string m_tag;
    TakeAgain m_takeAgain;
    Schedule m_schedule;
    std::size_t m_letGo = 0;
    std::size_t m_tries = 0;
    bool m_armed = false;
    orv::log::SaidOnce m_said;
    orv::algorithm::Liveness<ReportsLetGo> m_alive{this};
};

}  // namespace tuq::qmt

#endif
