// What the phone's media player is playing, as the now-playing text is made from it.
#ifndef PAV_CORE_MEDIA_H
#define PAV_CORE_MEDIA_H

#include <cstdint>
#include <string>

namespace pav::core {

struct Media {
    struct State {
        enum type : int { Playing = 0, Paused = 1 };
    };

    std::string artist;
    std::string track;
    std::int64_t duration = 0;
    State::type state = State::Playing;
};

inline bool operator==(Media const& a, Media const& b) {
    return a.artist == b.artist && a.track == b.track && a.duration == b.duration && a.state == b.state;
}

}  // namespace pav::core

#endif
