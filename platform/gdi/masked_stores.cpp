#include "platform/gdi/masked_stores.h"

namespace platform::gdi {

namespace {

bool g_allowed = true;

bool ProcessorHasThem() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx512f");
    return has;
#else
    return false;
#endif
}

}  // namespace

void AllowMaskedStores(bool allowed) { g_allowed = allowed; }

bool UseMaskedStores() { return g_allowed && ProcessorHasThem(); }

}  // namespace platform::gdi
