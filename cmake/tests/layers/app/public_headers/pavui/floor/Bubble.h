#pragma once

#include "pavui/Style.h"

namespace pavui {
struct Bubble {
    Style style;
};
}  // namespace pavui
