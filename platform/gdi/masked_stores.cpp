#include "platform/gdi/masked_stores.h"

namespace platform::gdi {

namespace {

bool ProcessorHasThem() {
#if defined(__x86_64__)
    __builtin_cpu_init();  // may run before the runtime's own start-up check
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#else
    return false;
#endif
}

}  // namespace

// Read before this is set (by another start-up initialiser) it is false: the
// portable way, drawing the same pixels.
bool detail::g_useMaskedStores = ProcessorHasThem();

void AllowMaskedStores(bool allowed) { detail::g_useMaskedStores = allowed && ProcessorHasThem(); }

}  // namespace platform::gdi
