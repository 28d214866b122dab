#pragma once
// Sizes as du -h writes them, for the text listing of --human-readable.

#include <cstdint>
#include <string>

namespace script_output {

// bytes in powers of 1024, rounded up as du -h rounds: below 1024 the number itself
// ("0", "512"); else one decimal under ten ("1.5K", "4.0G") and none from ten on ("23M"),
// with the unit letter K, M, G, T, P or E. A negative size (a comparison's change) is
// written as its magnitude after "-".
std::string HumanSize(std::int64_t bytes);

}  // namespace script_output
