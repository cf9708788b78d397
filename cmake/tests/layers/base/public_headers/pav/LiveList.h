#pragma once

#include "stand/ui/Window.h"

namespace pav {
struct LiveList {
    stand::Window window;
};
}  // namespace pav
