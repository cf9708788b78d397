// Test helper: a script of steps run inside one turn of the loop's run(), since stopping the loop
// forgets every watch and task.
#ifndef PAV_TESTING_LOOPRUNNER_H
#define PAV_TESTING_LOOPRUNNER_H

#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <functional>
#include <string>
#include <vector>

namespace orv::test {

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
        auto deadline = std::make_shared<io::TimePoint>(0, 0);
        return step(
            "pause",
            [deadline, ms] {
                *deadline = io::TimePoint::now();
                deadline->addMilliseconds(boost::posix_time::milliseconds(ms));
            },
            [deadline] { return !(io::TimePoint::now() < *deadline); });
    }

    // Runs the steps; returns "" when all completed, else the name of the step that timed out. The
    // default wait is long: a step that is due may be late on a loaded machine.
    std::string run(io::AsyncLoop& loop, int timeoutMs = 30000) {
        std::size_t index = 0;
        bool started = false;
        auto task = boost::shared_ptr<io::TimerTask>(new io::TimerTask(
            [&] {
                while (index < m_steps.size()) {
                    Step& s = m_steps[index];
                    if (!started) {
                        started = true;
                        if (s.action) s.action();
                    }
                    if (s.until && !s.until()) return;
                    ++index;
                    started = false;
                }
                loop.stop();
            },
            "script", boost::posix_time::milliseconds(1), true, true, io::TimePoint::now()));
        loop.schedule(task);
        loop.run(boost::posix_time::milliseconds(timeoutMs));
        return index < m_steps.size() ? m_steps[index].name : "";
    }

private:
    struct Step {
        std::string name;
        std::function<void()> action;
        std::function<bool()> until;
    };
    std::vector<Step> m_steps;
};

}  // namespace orv::test

#endif
