/*
 * Declares an option store tied to one profile section, so code holding an OptionStore names just
 * the entry and its value.
 */
#pragma once
// The editor's options in the program's profile (platform/ui/profile.h).
#include <string>

#include "scenedit/editor_app.h"

class ProfileOptionStore : public OptionStore {
public:
    explicit ProfileOptionStore(std::string section = kOptionsSection) : section_(std::move(section)) {}
    int GetInt(const char* entry, int defaultValue) override;
    void WriteInt(const char* entry, int value) override;

private:
    std::string section_;
};
