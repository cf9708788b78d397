// Fairness between the descriptors of one loop turn.
#ifndef ORV_IO_READABLEBESIDES_H
#define ORV_IO_READABLEBESIDES_H

namespace orv::io {

class AsyncLoop;

// True when a descriptor the loop watches for reading, other than fd, has data waiting now. A
// handler that may take several reads in one turn takes the next only while none waits, so that a
// flood on one descriptor (a UI client's burst of requests) does not hold up the others.
bool readableBesides(AsyncLoop& loop, int fd);

}  // namespace orv::io

#endif
