#pragma once
// The few message boxes of the generation logic ("No Units on File", "Write
// Error", data errors). The logic has no window of its own: it hands each
// message to a handler that the program installs (the front end shows a
// message box with the caption and icon); tests record them.
#include <functional>
#include <string>

namespace frontend {

enum class GeneratorMessageIcon { kNone, kError };

struct GeneratorMessage {
    std::string text;
    std::string caption;
    GeneratorMessageIcon icon = GeneratorMessageIcon::kNone;
};

using GeneratorMessageHandler = std::function<void(const GeneratorMessage&)>;

// None restores the default, which writes the message to the standard error.
void SetGeneratorMessageHandler(GeneratorMessageHandler handler);
void ShowGeneratorMessage(const std::string& text, const std::string& caption,
                          GeneratorMessageIcon icon = GeneratorMessageIcon::kNone);

}  // namespace frontend
