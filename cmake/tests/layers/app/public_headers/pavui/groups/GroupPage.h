#pragma once

#include "pavui/Style.h"
#include "pavui/floor/Bubble.h"

namespace pavui {
struct GroupPage {
    Bubble pinned;
    Style style;
};
}  // namespace pavui
