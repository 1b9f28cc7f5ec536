/*
 * Reads and writes integer options through the platform's profile functions, passing the section
 * held in section_ every time.
 */
#include "scenedit/profile_options.h"

#include "platform/ui/profile.h"

int ProfileOptionStore::GetInt(const char* entry, int defaultValue) {
    return platform::ui::GetProfileInt(section_, entry, defaultValue);
}

void ProfileOptionStore::WriteInt(const char* entry, int value) {
    platform::ui::WriteProfileInt(section_, entry, value);
}
