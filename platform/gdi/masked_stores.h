#pragma once
#include <cstdint>
// Keyed blits and shadowed labels store whole vectors of pixels where the
// processor allows (checked at run time): with masked stores of 16 and 8
// pixels, or else by blending the new pixels into the old ones read back.
// Tests limit the way to check each slower one on machines that have more.
namespace platform::gdi {

enum class StoreWay : uint8_t {
    Portable,  // no vector stores: opaque runs, single pixels
    Blended,   // eight pixels read, blended and stored back
    Masked,    // sixteen or eight pixels stored under a mask; none read
};

namespace detail {
extern StoreWay g_storeWay;
}

// The processor's best way, or `most` where that is slower.
void LimitStoreWay(StoreWay most);
// Read once per blit or label: kept inline.
inline StoreWay CurrentStoreWay() { return detail::g_storeWay; }

}  // namespace platform::gdi
