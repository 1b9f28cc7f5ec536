/*
 * Reads and writes settings under keys of the form section/entry, through a QSettings object
 * opened afresh for each call, so nothing is kept here between calls. Names and texts are turned
 * from Windows-1252 into UTF-8 on the way in, and texts back again on the way out. The writers
 * sync before they report success.
 */
#include "platform/ui/profile.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "platform/core/codepage.h"

namespace platform::ui {

namespace {

QString ToQt(const std::string& bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }
std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

QString Key(const std::string& section, const std::string& entry) { return ToQt(section) + "/" + ToQt(entry); }

// setValue alone reports nothing, so the sync brings out a write error while the caller can still
// return it.
bool Synced(QSettings& s) {
    s.sync();
    return s.status() == QSettings::NoError;
}

}  // namespace

std::unique_ptr<QSettings> OpenProfile() {
    return std::make_unique<QSettings>(kMakerName, QCoreApplication::applicationName());
}

std::unique_ptr<QSettings> OpenProfile(const std::string& programName) {
    return std::make_unique<QSettings>(kMakerName, QString::fromStdString(programName));
}

int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
    QVariant v = OpenProfile()->value(Key(section, entry));
    bool ok = false;
    // toInt also parses text, which is how an INI file gives numbers back: "12" yields 12, while
    // "abc" or a missing value leaves ok false.
    int n = v.toInt(&ok);
    return ok ? n : defaultValue;
}

std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& defaultValue) {
    QVariant v = OpenProfile()->value(Key(section, entry));
    // A text with unquoted commas in an INI file is read as a list, so it yields the default.
    return v.typeId() == QMetaType::QString ? FromQt(v.toString()) : defaultValue;
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    auto s = OpenProfile();
    s->setValue(Key(section, entry), value);
    return Synced(*s);
}

bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) {
    auto s = OpenProfile();
    s->setValue(Key(section, entry), ToQt(value));
    return Synced(*s);
}

std::string ReadMediaFolderSetting() {
    QVariant v = OpenProfile("Varnok")->value("CDROM");
    return v.typeId() == QMetaType::QString ? FromQt(v.toString()) : std::string();
}

void SetSettingsFolder(const std::string& folder) {
    QString path = QString::fromStdString(folder);
    // Existing QSettings objects keep their old paths, so call this before opening a profile.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    // Machine-wide fallbacks stay out of a private folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, path + "/system");
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, path + "/system");
}

}  // namespace platform::ui
