#pragma once
// Makes a new file from its base and a delta, with bounded memory whatever
// the sizes: the delta is read forward one block at a time, the base by
// seeks, and the new bytes go out as they are made.
#include <cstdint>
#include <functional>

#include "base/ByteSource.h"
#include "engine/package/DeltaFormat.h"
#include "engine/package/PayloadStream.h"

namespace vx {

// Hands over exactly the next `length` bytes of the delta.
using DeltaPull = std::function<void(std::uint8_t* buffer, std::size_t length)>;

// Hands over the next bytes of a payload stream: a delta carried in it.
DeltaPull PullFrom(PayloadStream& stream);

// Reads a delta of `deltaLength` bytes through `pull` and hands the new file
// to `output` in pieces; what went out is the new file only once it returns.
// Throws DeltaError when the delta is damaged, longer or shorter than `deltaLength`, points
// outside the base or past the new file's size, when `base` is not as large
// as the delta's base, or when what it made is not the new file (its size
// and SHA-256). A read error of the base throws what `base` throws.
DeltaHeader ApplyDelta(ByteSource& base, std::uint64_t deltaLength, const DeltaPull& pull, const BytesSink& output);

}  // namespace vx
