/*
 * Turns a program name into the command that runs it and reports starts that fail.
 * InstallProgramLauncher makes SettingsLauncher the current launcher; it converts the arguments
 * and hands them to a PosixLauncher built with ResolveProgram. That function asks the settings
 * first and the folder of the running executable second. StartProgramOrTell sits on top and shows
 * the error text in a message box.
 */
#include "platform/ui/program_launcher.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include "platform/core/codepage.h"
#include "platform/core/game_files.h"
#include "platform/core/program_start.h"
#include "platform/ui/message_box.h"
#include "platform/ui/profile.h"

namespace platform::ui {

namespace {

// The configured command of a program, matched without regard to case as
// Windows program names are.
bool ConfiguredCommand(const std::string& program, QVariant& command, QString& settingsFile) {
    auto settings = OpenProfile();
    // Filled in before the search, because ResolveProgram names this file in its messages even
    // when no key matches.
    settingsFile = settings->fileName();
    settings->beginGroup("Programs");
    QString wanted = QString::fromStdString(AsciiLower(program));
    // The keys are compared one by one in lower case, and the first match wins. The suffix counts:
    // "VN.EXE" finds the key "vn.exe" but not "vn".
    for (const QString& key : settings->childKeys()) {
        if (key.toLower() == wanted) {
            command = settings->value(key);
            return true;
        }
    }
    return false;
}

bool CommandToPrefix(const QVariant& command, std::vector<std::string>& prefix) {
    prefix.clear();
    if (command.typeId() == QMetaType::QStringList) {
        // Each list element is one argument, so blanks inside it do not split it; only those at
        // its ends are dropped.
        for (const QString& a : command.toStringList()) prefix.push_back(a.trimmed().toStdString());
    } else {
        QString text = command.toString().trimmed();
        // The file test comes before the split: "/opt/my games/vn" stays whole if that file
        // exists, while "run vn.exe" becomes two elements.
        if (QFileInfo(text).isFile()) {
            prefix.push_back(text.toStdString());
        } else {
            prefix = SplitCommandLine(text.toStdString());
        }
    }
    return !prefix.empty() && !prefix[0].empty();
}

class SettingsLauncher : public ProgramLauncher {
public:
    bool Start(const std::vector<std::string>& argv, bool wait, std::string* error) override {
        std::vector<std::string> utf8;
        for (const std::string& a : argv) utf8.push_back(Cp1252ToUtf8(a));
        return posix_.Start(utf8, wait, error);
    }

private:
    PosixLauncher posix_{ResolveProgram};
};

}  // namespace

bool IsOwnProgram(std::string_view program) {
    // "VNEDIT" and "vnedit.exe" both compare as "vnedit".
    std::string base = AsciiLower(StripExeSuffix(program));
    return base == "vnedit" || base == "vnorg" || base == "vnorg-corvale" || base == "varnok";
}

bool ResolveProgram(const std::string& program, std::vector<std::string>& prefix, std::string* error) {
    QVariant command;
    QString file;
    // A configured command takes precedence even over the suite's own programs, and an empty one
    // ends in an error instead of falling through to them.
    if (ConfiguredCommand(program, command, file)) {
        if (CommandToPrefix(command, prefix)) return true;
        if (error)
            *error = "The command for the program \"" + program + "\" in the group [Programs] of " +
                     file.toStdString() + " is empty.";
        return false;
    }
    if (IsOwnProgram(program)) return ResolveBesideExecutable(program, prefix, error);
    if (error) {
        // The suite-wide file serves every program; the program's own file overrides it.
        QString shared = QSettings(kMakerName, QString()).fileName();
        *error = "The program \"" + program + "\" is not set up. Give the command that starts it as \"" + program +
                 "=...\" in the group [Programs] of " + shared.toStdString() + " (for every program of the suite) or of " +
                 file.toStdString() + ".";
    }
    return false;
}

void InstallProgramLauncher() {
    // Static, since only the address is handed over and the launcher must outlive this call.
    static SettingsLauncher launcher;
    SetProgramLauncher(&launcher);
}

bool StartProgramOrTell(std::string_view commandLine, QWidget* owner) {
    std::string error;
    if (StartProgram(commandLine, &error)) return true;
    ShowProgramStartError(error, owner);
    return false;
}

void ShowProgramStartError(const std::string& error, QWidget* owner) {
    ShowMessageBox(Utf8ToCp1252(error), kProgramStartCaption, MessageButtons::kOk, MessageIcon::kError, owner);
}

}  // namespace platform::ui
