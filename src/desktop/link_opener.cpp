#include "desktop/link_opener.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <set>
#include <tuple>

#include "desktop/regular_file.h"

namespace desktop {

QString OpenFailureReason(OpenResult result) {
    switch (result) {
        case OpenResult::OutOfResources:
            return QStringLiteral("The operating system is out\nof memory or resources.");
        case OpenResult::FileNotFound:
            return QStringLiteral("The specified file was not found.");
        case OpenResult::PathNotFound:
            return QStringLiteral("The specified path was not found.");
        case OpenResult::AccessDenied:
            return QStringLiteral("The operating system denied\naccess to the specified file.");
        case OpenResult::AssociationIncomplete:
            return QStringLiteral("The filename association is\nincomplete or invalid.");
        case OpenResult::NoAssociation:
            return QStringLiteral(
                "There is no application associated\nwith the given filename extension.");
        case OpenResult::OpenedByHandler:
        case OpenResult::OpenedByDesktop:
            break;
    }
    return QStringLiteral("Unknown Error (%1) occurred.").arg(static_cast<int>(result));
}

QString OpenFailureMessage(OpenResult result) {
    return QStringLiteral("Unable to open hyperlink:\n\n") + OpenFailureReason(result);
}

namespace {

bool IsPlaceholderLetter(QChar c) {
    return c == u'u' || c == u'U' || c == u'f' || c == u'F' || c == u'1';
}

// Positions of the placeholders in exec, skipping the "%%" escapes.
QList<qsizetype> PlaceholderPositions(const QString& exec) {
    QList<qsizetype> found;
    for (qsizetype i = 0; i + 1 < exec.size(); ++i) {
        if (exec[i] != u'%') {
            continue;
        }
        if (IsPlaceholderLetter(exec[i + 1])) {
            found.append(i);
        }
        ++i;  // "%%" and every other field code are two characters long
    }
    return found;
}

}  // namespace

QString CutAtPlaceholder(const QString& exec) {
    const QList<qsizetype> positions = PlaceholderPositions(exec);
    for (qsizetype at : positions) {
        if (at > 0 && at + 2 < exec.size() && exec[at - 1] == u'"' && exec[at + 2] == u'"') {
            return exec.left(at - 1);
        }
    }
    return positions.isEmpty() ? exec : exec.left(positions.first());
}

std::optional<QStringList> SplitExecArguments(const QString& exec) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() &&
                       QStringView(u"\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t') {
            if (inArgument) {
                arguments.append(current);
                current.clear();
                inArgument = false;
            }
        } else {
            inArgument = true;
            if (c == u'"') {
                quoted = true;
            } else {
                current += c;
            }
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    if (inArgument) {
        arguments.append(current);
    }
    return arguments;
}

namespace {

QString UnescapeKeyFileValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[i + 1];
        if (next == u's') {
            out += u' ';
        } else if (next == u'n') {
            out += u'\n';
        } else if (next == u't') {
            out += u'\t';
        } else if (next == u'r') {
            out += u'\r';
        } else if (next == u'\\') {
            out += u'\\';
        } else {
            // Not a key-file escape: it belongs to the Exec quoting, keep it.
            out += value[i];
            continue;
        }
        ++i;
    }
    return out;
}

// Hands each key and its value, as written, of one group of a key file (desktop
// entries and mimeapps.list share the format) to `take` until it answers false;
// comments and lines without a key are passed over. False when the file cannot be
// read, and anything but a regular file cannot.
bool ReadKeyFileGroup(const QString& path, QStringView group,
                      const std::function<bool(const QString& key, const QString& value)>& take) {
    const std::optional<QByteArray> content = ReadRegularFile(path);
    if (!content) {
        return false;
    }
    QTextStream in(*content);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == group;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || line.startsWith(u'#') || equals <= 0) {
            continue;
        }
        if (!take(line.left(equals).trimmed(), line.mid(equals + 1).trimmed())) {
            break;
        }
    }
    return true;
}

}  // namespace

std::optional<DesktopEntry> ReadDesktopEntry(const QString& path) {
    DesktopEntry entry;
    entry.path = path;
    const bool read =
        ReadKeyFileGroup(path, u"[Desktop Entry]", [&](const QString& key, const QString& raw) {
            const QString value = UnescapeKeyFileValue(raw);
            if (key == u"Exec") {
                entry.exec = value;
            } else if (key == u"Name") {
                entry.name = value;
            } else if (key == u"Icon") {
                entry.icon = value;
            }
            return true;
        });
    return read ? std::optional<DesktopEntry>(entry) : std::nullopt;
}

QStringList ExpandFieldCodes(const QStringList& arguments, const DesktopEntry& entry) {
    QStringList expanded;
    for (const QString& argument : arguments) {
        if (argument == u"%i") {
            if (!entry.icon.isEmpty()) {
                expanded << QStringLiteral("--icon") << entry.icon;
            }
            continue;
        }
        QString out;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument[i] != u'%' || i + 1 == argument.size()) {
                out += argument[i];
                continue;
            }
            const QChar code = argument[++i];
            if (code == u'%') {
                out += u'%';
            } else if (code == u'c') {
                out += entry.name;
            } else if (code == u'k') {
                out += entry.path;
            }
        }
        if (!out.isEmpty() || argument.isEmpty()) {
            expanded.append(out);
        }
    }
    return expanded;
}

std::optional<QStringList> HandlerCommandLine(const DesktopEntry& entry, const QString& target) {
    const std::optional<QStringList> split = SplitExecArguments(CutAtPlaceholder(entry.exec));
    if (!split) {
        return std::nullopt;
    }
    QStringList commandLine = ExpandFieldCodes(*split, entry);
    if (commandLine.isEmpty() || commandLine.first().isEmpty()) {
        return std::nullopt;
    }
    commandLine.append(target);
    return commandLine;
}

namespace {

QString EnvironmentPath(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? value : fallback;
}

QStringList EnvironmentPathList(const char* name, const QString& fallback) {
    QStringList paths;
    for (const QString& path : qEnvironmentVariable(name).split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(path)) {
            paths.append(path);
        }
    }
    return paths.isEmpty() ? fallback.split(u':') : paths;
}

}  // namespace

XdgDirs XdgDirs::FromEnvironment() {
    const QString home = QDir::homePath();
    XdgDirs dirs;
    dirs.configHome = EnvironmentPath("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    dirs.configDirs = EnvironmentPathList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    dirs.dataHome = EnvironmentPath("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    dirs.dataDirs =
        EnvironmentPathList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& desktop :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)) {
        dirs.currentDesktops.append(desktop.toLower());
    }
    return dirs;
}

QStringList MimeAppsListFiles(const XdgDirs& dirs) {
    QStringList folders;
    folders << dirs.configHome << dirs.configDirs
            << dirs.dataHome + QStringLiteral("/applications");
    for (const QString& dataDir : dirs.dataDirs) {
        folders << dataDir + QStringLiteral("/applications");
    }
    QStringList files;
    for (const QString& folder : folders) {
        for (const QString& desktop : dirs.currentDesktops) {
            files << folder + u'/' + desktop + QStringLiteral("-mimeapps.list");
        }
        files << folder + QStringLiteral("/mimeapps.list");
    }
    return files;
}

namespace {

QStringList DefaultApplicationsIn(const QString& listFile, const QString& mimeType) {
    QStringList applications;
    ReadKeyFileGroup(listFile, u"[Default Applications]",
                     [&](const QString& key, const QString& value) {
                         if (key != mimeType) {
                             return true;
                         }
                         applications = value.split(u';', Qt::SkipEmptyParts);
                         return false;
                     });
    return applications;
}

// A desktop id is an entry's path below an applications folder with each '/' made
// a '-'. So it never holds a '/', and no part a '-' may stand between is "..":
// either would name a file outside the applications folders.
bool IsDesktopId(QStringView id) {
    if (id.isEmpty() || id.contains(u'/')) {
        return false;
    }
    for (QStringView part : id.split(u'-')) {
        if (part == u"..") {
            return false;
        }
    }
    return true;
}

// A folder reached on the way down an id, by what it is on disk rather than by
// its path: a link back up (vendor -> .) reaches the same folder again.
struct FolderVisit {
    dev_t device;
    ino_t inode;
    qsizetype idStart;  // where the rest of the id starts

    bool operator<(const FolderVisit& other) const {
        return std::tie(device, inode, idStart) <
               std::tie(other.device, other.inode, other.idStart);
    }
};

// The entry file that id names in folder: the id as a file name first, then with
// a '-' taken as a subfolder ("vendor-web.desktop" as vendor/web.desktop).
//
// Each '-' may or may not be a subfolder, so an id of n parts has 2^(n-1) readings;
// a folder that links to itself makes every one of them exist. A folder and the
// place in the id it was reached at are therefore searched once: the answer
// does not depend on the way there. What is left is at most one search per
// folder and '-', each trying every later '-'.
class EntryFileSearch {
public:
    explicit EntryFileSearch(const QString& id) : id_(id) {}

    std::optional<QString> In(const QString& folder, qsizetype idStart) {
        struct stat info {};
        if (stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            !searched_.insert({info.st_dev, info.st_ino, idStart}).second) {
            return std::nullopt;
        }
        const QString direct = folder + u'/' + id_.mid(idStart);
        if (QFileInfo(direct).isFile()) {
            return direct;
        }
        for (qsizetype dash = id_.indexOf(u'-', idStart); dash > idStart;
             dash = id_.indexOf(u'-', dash + 1)) {
            if (std::optional<QString> found =
                    In(folder + u'/' + id_.mid(idStart, dash - idStart), dash + 1)) {
                return found;
            }
        }
        return std::nullopt;
    }

private:
    const QString id_;
    std::set<FolderVisit> searched_;
};

std::optional<QString> FindInstalledEntry(const XdgDirs& dirs, const QString& desktopId) {
    if (!IsDesktopId(desktopId)) {
        return std::nullopt;
    }
    QStringList dataDirs{dirs.dataHome};
    dataDirs << dirs.dataDirs;
    for (const QString& dataDir : dataDirs) {
        if (std::optional<QString> path =
                EntryFileSearch(desktopId).In(dataDir + QStringLiteral("/applications"), 0)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> FindDefaultHandlerEntry(const XdgDirs& dirs, const QString& mimeType) {
    for (const QString& listFile : MimeAppsListFiles(dirs)) {
        for (const QString& desktopId : DefaultApplicationsIn(listFile, mimeType)) {
            if (std::optional<QString> path = FindInstalledEntry(dirs, desktopId.trimmed())) {
                return path;
            }
        }
    }
    return std::nullopt;
}

namespace {

// Why program cannot be started, before trying; nullopt when nothing speaks against it.
std::optional<OpenResult> ProgramProblem(const QString& program) {
    if (!program.contains(u'/')) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            return OpenResult::FileNotFound;
        }
        return std::nullopt;
    }
    const QFileInfo info(program);
    if (!info.exists()) {
        return info.absoluteDir().exists() ? OpenResult::FileNotFound : OpenResult::PathNotFound;
    }
    if (info.isDir() || !info.isExecutable()) {
        return OpenResult::AccessDenied;
    }
    return std::nullopt;
}

}  // namespace

OpenResult StartHtmlHandler(const QString& target, OpenResult fallbackResult, const XdgDirs& dirs) {
    const std::optional<QString> entryPath =
        FindDefaultHandlerEntry(dirs, QStringLiteral("text/html"));
    if (!entryPath) {
        return fallbackResult;
    }
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(*entryPath);
    if (!entry) {
        return OpenResult::AssociationIncomplete;
    }
    std::optional<QStringList> commandLine = HandlerCommandLine(*entry, target);
    if (!commandLine) {
        return OpenResult::AssociationIncomplete;
    }
    const QString program = commandLine->takeFirst();
    if (const std::optional<OpenResult> problem = ProgramProblem(program)) {
        return *problem;
    }
    return QProcess::startDetached(program, *commandLine) ? OpenResult::OpenedByHandler
                                                          : OpenResult::OutOfResources;
}

OpenResult OpenTarget(const QString& target,
                      const std::function<bool(const QString&)>& desktopOpener,
                      const XdgDirs& dirs) {
    if (desktopOpener(target)) {
        return OpenResult::OpenedByDesktop;
    }
    return StartHtmlHandler(target, OpenResult::NoAssociation, dirs);
}

}  // namespace desktop
