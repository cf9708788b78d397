// The body of a transport socket's acknowledgement thread: waits for delivery reports and writes
// each as a pipe record for the loop thread. It writes no log: the loop thread owns the log stream.
#ifndef ORV_QMT_WMIO_DETAIL_ACKTHREAD_H
#define ORV_QMT_WMIO_DETAIL_ACKTHREAD_H

#include <cstddef>
#include <string>

namespace orv::qmt::wmio::detail {

struct AckThreadArgument {
    int fd;
    int pipeWriteFd;
    bool reportText;
    std::string threadName;
};

// Stack of the thread: the platform's minimum, at least.
std::size_t ackThreadStackSize();

// pthread entry; owns and deletes its AckThreadArgument, closes the pipe's write end.
void* ackThreadMain(void* argument);

}  // namespace orv::qmt::wmio::detail

#endif
