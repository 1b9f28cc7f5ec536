/*
 * Passes each message to the one handler kept in a function-local static; while none is set, it
 * writes "caption: text" to the standard error, and an empty caption drops the colon as well.
 */
#include "frontend/common/generator_messages.h"

#include <cstdio>

namespace frontend {

namespace {
GeneratorMessageHandler& Handler() {
    static GeneratorMessageHandler handler;
    return handler;
}
}  // namespace

void SetGeneratorMessageHandler(GeneratorMessageHandler handler) { Handler() = std::move(handler); }

void ShowGeneratorMessage(const std::string& text, const std::string& caption, GeneratorMessageIcon icon) {
    GeneratorMessage message{text, caption, icon};
    if (Handler()) {
        Handler()(message);
        return;
    }
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
}

}  // namespace frontend
