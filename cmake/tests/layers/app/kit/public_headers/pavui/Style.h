#pragma once

#include "pav/Record.h"

namespace pavui {
struct Style {
    pav::Record sample;
};
}  // namespace pavui
