#pragma once

#include "pav/Record.h"

namespace pavui {
struct Page {
    pav::Record record;
};
}  // namespace pavui
