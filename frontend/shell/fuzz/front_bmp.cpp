// The front end's own decoder of 8-bit pictures, as a file and as a resource
// (which has no file header).
#include <cstdint>

#include "frontend/shell/bitmap.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace frontend;
    for (BmpData mode : {BmpData::kFile, BmpData::kResource}) {
        Bitmap bitmap;
        DecodeBmp8(bitmap, platform::testing::FuzzBytes(data, size), mode);
        FreeBitmapPixels(bitmap);
    }
    return 0;
}
