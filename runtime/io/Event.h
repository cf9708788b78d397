// Descriptor events of the loop.
#ifndef ORV_IO_EVENT_H
#define ORV_IO_EVENT_H

#include <iosfwd>

namespace orv::io {

struct Event {
    enum type : int { None = 0, Read = 1, Write = 2, Disconnected = 4, Error = 8 };
};

inline Event::type operator|(Event::type a, Event::type b) { return Event::type(int(a) | int(b)); }
inline Event::type operator&(Event::type a, Event::type b) { return Event::type(int(a) & int(b)); }

// "Read|Write", "None", unknown bits in hexadecimal.
std::ostream& operator<<(std::ostream& out, Event::type events);

}  // namespace orv::io

#endif
