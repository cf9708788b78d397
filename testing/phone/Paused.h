// Processes stopped (SIGSTOP) for the object's lifetime, each seen stopped before the constructor
// returns (or gone, or five seconds passed), and continued (SIGCONT) when it ends.
#ifndef PAV_TESTING_PHONE_PAUSED_H
#define PAV_TESTING_PHONE_PAUSED_H

#include <sys/types.h>

#include <vector>

namespace pav::testing::phone {

class Paused {
public:
    explicit Paused(std::vector<pid_t> pids);
    ~Paused();
    Paused(Paused const&) = delete;
    Paused& operator=(Paused const&) = delete;

private:
    std::vector<pid_t> m_pids;
};

}  // namespace pav::testing::phone

#endif
