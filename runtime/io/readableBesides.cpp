#include "runtime/io/readableBesides.h"

#include "runtime/io/AsyncLoop.h"
#include "runtime/io/detail/Loop.h"

namespace orv::io {

bool readableBesides(AsyncLoop& loop, int fd) { return loop.loop().readableBesides(fd); }

}  // namespace orv::io
