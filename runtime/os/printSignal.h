#ifndef ORV_OS_PRINTSIGNAL_H
#define ORV_OS_PRINTSIGNAL_H

#include <ostream>

namespace orv::os {

// "15 (Terminated)": the number and strsignal()'s text, "*unknown*" when there is none.
std::ostream& printSignal(std::ostream& out, int signal);

}  // namespace orv::os

#endif
