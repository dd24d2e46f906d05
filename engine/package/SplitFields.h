#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Cuts a manifest line or the tag block into fields. Separators are "|", CR
// and LF outside quotes; runs of separators count as one and empty fields are
// dropped. A quote (' or ") opens a stretch that only the same quote or the
// end of the text closes; quotes stay in the field. A double-byte character of
// code page 936 is stepped over whole, so its second byte never separates.
std::vector<std::string> SplitFields(std::string_view text);

}  // namespace vx
