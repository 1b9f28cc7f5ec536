#pragma once
// Keyed blits and shadowed labels use the processor's masked stores of 16 and
// 8 pixels where it has them (checked at run time); tests turn them off to
// check the portable way on such machines.
namespace platform::gdi {

namespace detail {
extern bool g_useMaskedStores;
}

void AllowMaskedStores(bool allowed);
// True when the processor has them and they are allowed. Read once per blit
// or label: kept inline.
inline bool UseMaskedStores() { return detail::g_useMaskedStores; }

}  // namespace platform::gdi
