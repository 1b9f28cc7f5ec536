/*
 * Turns recipe text into the bytes of a wave file in memory. Setting commands change the rate or
 * loudness used by the lines after them, while sound commands append their samples straight away.
 * The header is built last because it holds the sample count, so a recipe that fails leaves the
 * caller's output string as it was.
 */
#include "tools/mkgamedir/art/wave_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "tools/mkgamedir/art/little_endian.h"

namespace demoart {

namespace {

// Silence sits at 128, so 1 gives 255, -1 gives 1 and 0.4 gives 179.
uint8_t Sample(double v) {  // -1..1 to unsigned 8 bits
    long s = std::lround(128 + 127 * v);
    return static_cast<uint8_t>(s < 0 ? 0 : s > 255 ? 255 : s);
}

}  // namespace

bool RenderWaveRecipe(const std::string& recipeText, std::string& waveBytes, std::string* error) {
    const double kPi = 3.14159265358979323846;
    int rate = 22050;
    double volume = 0.4;
    // The fixed seed makes a recipe give the same bytes on each run. The state carries on from one
    // noise line to the next, so two bursts differ.
    uint32_t noiseState = 12345;
    std::vector<uint8_t> samples;
    std::istringstream lines(recipeText);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream ss(line);
        std::string verb;
        if (!(ss >> verb) || verb[0] == '#') continue;
        std::vector<double> n;
        double v;
        while (ss >> v) n.push_back(v);
        auto fail = [&](const std::string& what) {
            if (error) *error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (verb == "rate") {
            if (n.size() != 1 || n[0] < 8000 || n[0] > 48000) return fail("rate HZ (8000-48000)");
            rate = static_cast<int>(n[0]);
            continue;
        }
        if (verb == "volume") {
            if (n.size() != 1 || n[0] < 0 || n[0] > 100) return fail("volume PERCENT");
            volume = n[0] / 100;
            continue;
        }
        if (n.empty() || n[0] < 0 || n[0] > 60000) return fail("a length in milliseconds comes first");
        // At 22050 Hz, 100 ms gives 2205 samples and a fade of 110; 10 ms gives 221 samples and a
        // fade of 55, a quarter of the tone.
        const long count = std::lround(n[0] * rate / 1000);
        const long fade = std::min<long>(count / 4, rate / 200);
        for (long i = 0; i < count; ++i) {
            double s = 0;
            if (verb == "tone") {
                if (n.size() < 2) return fail("tone MS FREQ [FREQ ...]");
                for (std::size_t f = 1; f < n.size(); ++f) s += std::sin(2 * kPi * n[f] * i / rate);
                // Dividing by the number of frequencies keeps the sum within -1..1.
                s /= static_cast<double>(n.size() - 1);
                // Rises from 0 at the first sample and returns to 0 at the last, since a sudden
                // start or stop is heard as a click. Under four samples the fade is 0 and must not
                // be a divisor.
                double edge = fade > 0 ? std::min({1.0, double(i) / fade, double(count - 1 - i) / fade}) : 1.0;
                s *= edge;
            } else if (verb == "noise") {
                noiseState = noiseState * 1103515245u + 12345u;
                s = ((noiseState >> 16) & 0x7FFF) / 16383.5 - 1.0;
                // Falls to about 0.0025 of full strength by the end of the burst.
                s *= std::exp(-6.0 * i / std::max<long>(count, 1));
            } else if (verb != "silence") {
                return fail("unknown command \"" + verb + "\"");
            }
            samples.push_back(Sample(s * volume));
        }
    }
    if (samples.empty()) {
        if (error) *error = "the sound is empty";
        return false;
    }
    waveBytes = "RIFF";
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples.
    Put32(waveBytes, 36 + static_cast<uint32_t>(samples.size()));
    waveBytes += "WAVEfmt ";
    Put32(waveBytes, 16);
    Put16(waveBytes, 1);  // PCM
    Put16(waveBytes, 1);  // mono
    Put32(waveBytes, static_cast<uint32_t>(rate));
    Put32(waveBytes, static_cast<uint32_t>(rate));  // bytes per second
    Put16(waveBytes, 1);
    Put16(waveBytes, 8);
    waveBytes += "data";
    Put32(waveBytes, static_cast<uint32_t>(samples.size()));
    waveBytes.append(samples.begin(), samples.end());
    return true;
}

}  // namespace demoart
