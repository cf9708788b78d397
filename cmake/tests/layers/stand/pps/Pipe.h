#pragma once

namespace stand {
struct Pipe {};
}  // namespace stand
