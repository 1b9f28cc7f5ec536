#pragma once
// The fixed vocabularies: nations, sides, organization levels, mission types.

constexpr int kNationCount = 23;
constexpr int kSideAllied = 0;
constexpr int kSideAxis = 1;

const char* GetNationName(int id);
const char* GetNationAdjective(int id);
int GetNationSide(int id);
int OtherSide(int side);
// The names are copied, so the caller's texts need not outlive the call.
void SetSideNames(const char* first, const char* second);
const char* GetSideName(int side);
const char* GetLevelLetter(int level);
int GetLevelFromLetter(char letter);
int GetLevelFromLetter(const char* letter);
const char* GetMissionTypeName(int value);
