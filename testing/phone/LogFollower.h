// A log read as it grows from where it was when the follower was made: a wait on a long run's log
// reads only what was added since the last look.
#ifndef PAV_TESTING_PHONE_LOGFOLLOWER_H
#define PAV_TESTING_PHONE_LOGFOLLOWER_H

#include <ios>
#include <string>

namespace pav::testing::phone {

class LogFollower {
public:
    explicit LogFollower(std::string path);
    // Whether what was added since the follower was made holds the text (one read cut short by a
    // write finds it at the next).
    bool holds(std::string const& text);

private:
    std::string m_path;
    std::streamoff m_read = 0;
    std::string m_window;
};

}  // namespace pav::testing::phone

#endif
