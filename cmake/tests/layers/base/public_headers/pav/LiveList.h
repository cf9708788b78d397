#pragma once

namespace pav {
struct LiveList {};
}  // namespace pav
