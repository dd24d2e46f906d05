#pragma once
#include <cmath>
#include <cstddef>

namespace vx {

// The progress shown before entry i of count: i / count * 100 in floating
// point, halves rounded to the even neighbour (12.5 gives 12, 37.5 gives 38).
inline int ProgressPercent(std::size_t i, std::size_t count) {
    return static_cast<int>(std::nearbyint(static_cast<double>(i) / static_cast<double>(count) * 100.0));
}

}  // namespace vx
