#pragma once

#include "stand/pps/Pipe.h"

namespace stand {
struct Window {
    Pipe pipe;
};
}  // namespace stand
