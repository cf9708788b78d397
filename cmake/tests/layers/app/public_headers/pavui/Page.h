#pragma once

#include "pav/Record.h"
#include "pavui/Style.h"

namespace pavui {
struct Page {
    pav::Record record;
    Style style;
};
}  // namespace pavui
