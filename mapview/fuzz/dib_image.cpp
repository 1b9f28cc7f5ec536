// The map display's bitmap file reader, and the bitmap and palette made from what it read.
#include <cstdint>

#include "mapview/dib_image.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DibImage dib;
    if (!dib.Read(platform::testing::FuzzBytes(data, size))) return 0;
    MakePaletteFromDib(dib, 0);
    // Large pictures add time, not paths.
    if (static_cast<int64_t>(dib.width) * dib.height <= 256 * 256) {
        platform::gdi::Bitmap bitmap;
        MakeBitmapFromDib(bitmap, dib, nullptr);
    }
    return 0;
}
