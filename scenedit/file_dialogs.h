#pragma once
// How a frame describes its file dialogs, and the open and save dialogs the
// editors run. The dialogs open in the current folder (the game folder) and
// never move it; they give the chosen file back as a game name, relative to
// the current folder when it lies in it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

// Dialog flags, as the frames combine them.
inline constexpr uint32_t kFileHideReadOnly = 0x0004;
inline constexpr uint32_t kFileOverwritePrompt = 0x0002;
inline constexpr uint32_t kFileMustExist = 0x1000;

struct FileDialogSpec {
    FileDialogSpec() = default;
    FileDialogSpec(uint32_t flags, std::string_view filter, std::string_view defaultExt, bool binary)
        : flags(flags), filter(filter), defaultExt(defaultExt), binary(binary) {}

    void SetFilter(std::string_view text) { filter = text; }
    void SetDefaultExt(std::string_view text) { defaultExt = text; }
    void SetFileName(std::string_view text) { fileName = text; }

    uint32_t flags = 0;
    std::string filter;      // "Scenario Files (*.scn)|*.scn|Linked Campaign Files (*.scl)|*.scl|"
    std::string defaultExt;  // "scn"
    std::string fileName;    // proposed name, "" for none
    bool binary = false;     // the document is read and written as raw bytes
};

// The common part of both dialogs: DoModal runs it, GetPathName gives the choice.
class CFileDialogBase {
public:
    bool DoModal();
    const std::string& GetPathName() const { return chosen_; }
    std::string GetFileName() const;  // the chosen file without its folder

protected:
    CFileDialogBase(bool save, std::string_view defaultExt, std::string_view fileName, uint32_t flags,
                    std::string_view filter, QWidget* owner);

private:
    bool save_;
    std::string defaultExt_, fileName_, filter_;
    uint32_t flags_;
    QWidget* owner_;
    std::string chosen_;
};

class COpenFileDialog : public CFileDialogBase {
public:
    COpenFileDialog(std::string_view defaultExt, std::string_view fileName, uint32_t flags, std::string_view filter,
                    QWidget* owner)
        : CFileDialogBase(false, defaultExt, fileName, flags, filter, owner) {}
};

class CSaveFileDialog : public CFileDialogBase {
public:
    CSaveFileDialog(std::string_view defaultExt, std::string_view fileName, uint32_t flags, std::string_view filter,
                    QWidget* owner)
        : CFileDialogBase(true, defaultExt, fileName, flags, filter, owner) {}
};
