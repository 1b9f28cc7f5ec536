#pragma once
// The document-frame base of both editors' main windows: one document file,
// its name, the modified flag and the New, Open, Save, Save As and Exit flow
// with the save prompt. What a document holds is left to the derived frame's
// virtual operations; the derived frame binds the command ids to the handlers.
//
// The file name is the name the file dialog gave back (a game name: relative
// to the current folder when the file lies in it, else absolute), so that a
// document chosen in another folder is read and written there while the
// current folder stays the game folder.
#include <QMainWindow>
#include <string>
#include <string_view>

#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"
#include "platform/ui/command_router.h"
#include "scenedit/file_dialogs.h"

class QCloseEvent;

class CDocumentFrame : public QMainWindow {
public:
    explicit CDocumentFrame(const char* initialFileName = nullptr, QWidget* parent = nullptr);
    ~CDocumentFrame() override;

    const std::string& GetFileName() const { return fileName_; }  // "" when untitled
    std::string GetFileTitle() const;                             // the file name without its folder
    std::string GetFileFolder() const;  // its folder, "" for a file of the current folder
    void SetFileName(std::string_view name);
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool IsBinaryMode() const { return binary_; }

    // The frame's one command router: the derived frames bind their ids to it.
    platform::ui::CommandRouter& Commands() { return commands_; }

    // The file command handlers.
    void OnFileNew();
    void OnFileOpen();
    // Both give true when the document was written.
    bool OnFileSave();
    bool OnFileSaveAs();
    // Closes the frame from the event loop, through the save prompt.
    void OnFileExit();

    // The save prompt: true when the action that asked may go ahead. "No"
    // leaves the modified flag to the action, which clears it only when it
    // really replaces or ends the document.
    virtual bool QuerySaveChanges();

protected:
    virtual void NewDocument() = 0;
    virtual bool ReadDocument(platform::TextReader& in);
    virtual bool WriteDocument(platform::TextWriter& out);
    virtual void GetOpenFileSpec(FileDialogSpec& spec);
    virtual void GetSaveFileSpec(FileDialogSpec& spec);

    // Reads the named file into the document. A file that cannot be opened
    // changes nothing (name and document stay). A failed read leaves what was
    // read, untitled and modified, so that no Save can overwrite the file that
    // could not be read. True when the document was read.
    bool LoadDocumentFile(const std::string& name);
    // Writes the document to the named file through a temporary file, so that
    // a failure keeps the old file; the name is taken only when it succeeded.
    bool SaveDocumentFile(const std::string& name);

    // WM_CLOSE: the save prompt decides whether the window closes.
    void OnClose(QCloseEvent* event);
    void closeEvent(QCloseEvent* event) override;

private:
    bool modified_ = false;
    std::string fileName_;
    bool binary_ = false;
    platform::ui::CommandRouter commands_;
};
