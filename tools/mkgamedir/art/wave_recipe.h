#pragma once
// Short sounds from plain-text recipes, one command a line ('#' comments):
//   rate HZ                   samples per second (22050 unless given)
//   volume PERCENT            loudness of what follows (40 unless given)
//   tone MS FREQ [FREQ ...]   sine tones together, faded in and out
//   noise MS                  a burst of noise that dies away (a click)
//   silence MS
// The result is a mono 8-bit PCM wave file.
#include <string>

namespace demoart {

bool RenderWaveRecipe(const std::string& recipeText, std::string& waveBytes, std::string* error);

}  // namespace demoart
