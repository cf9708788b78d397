#pragma once

#include "pav/LiveList.h"

namespace pav {
struct Record {
    LiveList list;
};
}  // namespace pav
