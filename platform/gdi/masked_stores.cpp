#include "platform/gdi/masked_stores.h"

#include <algorithm>

namespace platform::gdi {

namespace {

StoreWay ProcessorsBest() {
#if defined(__x86_64__)
    __builtin_cpu_init();  // may run before the runtime's own start-up check
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")) return StoreWay::Masked;
    if (__builtin_cpu_supports("avx2")) return StoreWay::Blended;
#endif
    return StoreWay::Portable;
}

}  // namespace

// Read before this is set (by another start-up initialiser) it is Portable:
// the slowest way, drawing the same pixels.
StoreWay detail::g_storeWay = ProcessorsBest();

void LimitStoreWay(StoreWay most) { detail::g_storeWay = std::min(most, ProcessorsBest()); }

}  // namespace platform::gdi
