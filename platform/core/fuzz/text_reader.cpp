// Every extraction of the text reader, in an order the input picks: each
// step takes one byte of the input as the operation, the rest is text.
#include <cstdint>
#include <string>

#include "platform/core/text_reader.h"
#include "platform/testing/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TextReader in(platform::testing::FuzzBytes(data, size));
    std::string text;
    // Each step consumes at least one byte or fails, and failures are cleared
    // only a bounded number of times.
    for (int step = 0, clears = 0; step < 4096; ++step) {
        const int op = in.get();
        if (op == platform::TextReader::kEof) {
            if (in.eof() || ++clears > 64) break;
            in.clear();
            continue;
        }
        switch (op % 14) {
            case 0: { int32_t v; in >> v; break; }
            case 1: { uint32_t v; in >> v; break; }
            case 2: { int16_t v; in >> v; break; }
            case 3: { uint16_t v; in >> v; break; }
            case 4: { int64_t v; in >> v; break; }
            case 5: { double v; in >> v; break; }
            case 6: { float v; in >> v; break; }
            case 7: { char v; in >> v; break; }
            case 8: { unsigned char v; in >> v; break; }
            case 9: in >> text; break;
            case 10: in.getline(text, '\n', static_cast<size_t>(op) * 4); break;
            case 11: in.ignore_line(); break;
            case 12: in.peek(); in.unget(); in.get(); break;
            case 13: in.SkipWhite(); (void)in.remaining(); break;
        }
    }
    return 0;
}
