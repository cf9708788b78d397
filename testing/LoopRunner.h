// Test helper: a script of steps run inside one turn of the loop's run(), since stopping the loop
// forgets every watch and task.
#ifndef PAV_TESTING_LOOPRUNNER_H
#define PAV_TESTING_LOOPRUNNER_H

#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"

#include <algorithm>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pav::testing {

class Script {
public:
    // Runs the action once, then waits until the condition holds (no condition: goes on at once).
    Script& step(std::string name, std::function<void()> action, std::function<bool()> until = {}) {
        m_steps.push_back(Step{std::move(name), std::move(action), std::move(until)});
        return *this;
    }
    Script& waitFor(std::string name, std::function<bool()> until) {
        return step(std::move(name), {}, std::move(until));
    }
    // Lets the loop run for a while, for things that must not happen.
    Script& pause(int ms) {
        auto deadline = std::make_shared<orv::io::TimePoint>(0, 0);
        return step(
            "pause",
            [deadline, ms] {
                *deadline = orv::io::TimePoint::now();
                deadline->addMilliseconds(boost::posix_time::milliseconds(ms));
            },
            [deadline] { return !(orv::io::TimePoint::now() < *deadline); });
    }

    // A reason the story cannot go on (a process it needs ended), looked at before each look at a
    // step: once it says one, the run fails at once with it, instead of at the end of its budget.
    Script& failWhen(std::function<std::string()> reason) {
        m_failWhen = std::move(reason);
        return *this;
    }

    // Runs the steps; returns "" when all completed, else the name of the step that timed out (or
    // that failWhen's reason stopped, then ": " and the reason). The default wait is long: a step
    // that is due may be late on a loaded machine. A condition that does not hold is looked at
    // again after 1 ms, then less and less often up to every 16 ms, so that a long wait leaves the
    // loop (and the machine) mostly asleep.
    std::string run(orv::io::AsyncLoop& loop, int timeoutMs = 30000) {
        std::size_t index = 0;
        bool started = false;
        int delayMs = 1;
        std::string failed;
        std::function<void()> turn = [&] {
            while (index < m_steps.size()) {
                if (m_failWhen) failed = m_failWhen();
                if (!failed.empty()) break;
                Step& s = m_steps[index];
                if (!started) {
                    started = true;
                    if (s.action) s.action();
                }
                if (s.until && !s.until()) {
                    loop.scheduleOnce(turn, "script", boost::posix_time::milliseconds(delayMs));
                    delayMs = std::min(2 * delayMs, st_longestPollMs);
                    return;
                }
                ++index;
                started = false;
                delayMs = 1;
            }
            loop.stop();
        };
        loop.scheduleOnce(turn, "script", boost::posix_time::milliseconds(1));
        loop.run(boost::posix_time::milliseconds(timeoutMs));
        if (index == m_steps.size()) return "";
        // The story's last steps, for the output of a failed test.
        std::string done;
        for (std::size_t i = index > 3 ? index - 3 : 0; i < index; ++i) done += "\n  done: " + m_steps[i].name;
        if (!failed.empty()) {
            std::fprintf(stderr, "script: step %zu of %zu cannot finish: %s: %s%s\n", index + 1, m_steps.size(),
                         m_steps[index].name.c_str(), failed.c_str(), done.c_str());
            return m_steps[index].name + ": " + failed;
        }
        std::fprintf(stderr, "script: step %zu of %zu did not finish in %d ms: %s%s\n", index + 1, m_steps.size(),
                     timeoutMs, m_steps[index].name.c_str(), done.c_str());
        return m_steps[index].name;
    }

private:
    static constexpr int st_longestPollMs = 16;

    struct Step {
        std::string name;
        std::function<void()> action;
        std::function<bool()> until;
    };
    std::vector<Step> m_steps;
    std::function<std::string()> m_failWhen;
};

}  // namespace pav::testing

#endif
