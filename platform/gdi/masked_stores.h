#pragma once
// Keyed blits and shadowed labels use the processor's 16-pixel masked stores
// where it has them (checked at run time); tests turn them off to check the
// portable way on such machines.
namespace platform::gdi {

void AllowMaskedStores(bool allowed);
// True when the processor has them and they are allowed.
bool UseMaskedStores();

}  // namespace platform::gdi
