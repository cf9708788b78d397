#pragma once

#include "pavui/floor/Bubble.h"

namespace pavui {
struct ChatPage {
    Bubble last;
};
}  // namespace pavui
