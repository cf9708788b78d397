// A message as the server link's traffic trace prints it: a file-transfer blob shows its data by
// length alone, as the contents of files stay out of the log.
#ifndef PAV_CORE_TRACEDMESSAGE_H
#define PAV_CORE_TRACEDMESSAGE_H

#include <iosfwd>

namespace orv::orv_im {
class Tle;
}

namespace pav::core {

struct TracedMessage {
    orv::orv_im::Tle const& message;
};

std::ostream& operator<<(std::ostream& out, TracedMessage const& traced);

}  // namespace pav::core

#endif
