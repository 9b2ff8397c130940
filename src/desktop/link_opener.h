#pragma once

// Opening a link target on a freedesktop system, in the result numbers the link
// control reports.
//
// How Linux failures map onto the results (each keeps the meaning its reason text
// gives it, so the failure message reads right):
//
//   the desktop's default opener refused the target    NoAssociation
//   no text/html default in any mimeapps.list, or the
//   listed desktop entries are not installed            (the desktop opener's result)
//   the entry cannot be read or has no usable Exec line AssociationIncomplete
//   the Exec line's quoting is broken, or it names no
//   program before the placeholder                      AssociationIncomplete
//   the program is not on PATH / the file is missing    FileNotFound
//   the program's folder does not exist                 PathNotFound
//   the program exists but may not be executed          AccessDenied
//   the program was found but could not be started      OutOfResources
//
// Successes: OpenedByDesktop when the desktop opener took the target,
// OpenedByHandler when the text/html handler was started.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace desktop {

// The result of opening a link, numbered as the Windows shell numbers it: above 32
// the target was handed to a program, 32 and below says why not. Only the
// failures that opening through the desktop and a desktop entry can meet have
// a name; a number without one names itself in the failure message.
enum class OpenResult : int {
    OutOfResources = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    AssociationIncomplete = 27,
    NoAssociation = 31,
    OpenedByHandler = 33,
    OpenedByDesktop = 42,
};

inline bool OpenSucceeded(OpenResult result) {
    return static_cast<int>(result) > 32;
}

// The reason line of the failure message, and the whole message.
QString OpenFailureReason(OpenResult result);
QString OpenFailureMessage(OpenResult result);

// The handler command with its first placeholder and everything after it removed:
// a quoted "%u" (or %U, %f, %F, %1) is looked for first and cut at its opening
// quote, then a placeholder of any kind. "%%" is a literal percent sign, never a
// placeholder. Without a placeholder the command is returned whole.
QString CutAtPlaceholder(const QString& exec);

// Splits an Exec value into arguments by the desktop-entry quoting rules
// (double quotes; inside them a backslash escapes " ` $ and \). nullopt when a
// quote is left open.
std::optional<QStringList> SplitExecArguments(const QString& exec);

struct DesktopEntry {
    QString path;
    QString exec;  // empty when the entry has no Exec key
    QString name;
    QString icon;
};

// Reads the [Desktop Entry] group's Exec, Name and Icon with the key-file escapes
// (\s \n \t \r \\) undone. nullopt when the file cannot be read or is not a
// regular file.
std::optional<DesktopEntry> ReadDesktopEntry(const QString& path);

// Expands the field codes left in the arguments of a cut Exec line: %% is a
// percent sign, %c the entry's name, %k its file, a lone %i becomes --icon and
// the icon; other codes are dropped, and an argument that held only dropped codes
// goes with them.
QStringList ExpandFieldCodes(const QStringList& arguments, const DesktopEntry& entry);

// The program and its arguments for opening target with entry: the Exec line cut
// at its placeholder, split, its field codes expanded, then the target as one
// argument of its own, so that spaces or quotes in an address cannot split it.
// nullopt when the Exec line is missing, badly quoted or names no program.
std::optional<QStringList> HandlerCommandLine(const DesktopEntry& entry, const QString& target);

// The folders the freedesktop lookups search, most important first.
struct XdgDirs {
    QString configHome;
    QStringList configDirs;
    QString dataHome;
    QStringList dataDirs;
    QStringList currentDesktops;  // from XDG_CURRENT_DESKTOP, lower case

    static XdgDirs FromEnvironment();
};

// The mimeapps.list files in the order they are consulted.
QStringList MimeAppsListFiles(const XdgDirs& dirs);

// The installed desktop entry that is the default application for mimeType:
// the first listed entry that exists in an applications/ folder of the data dirs,
// found by the desktop-id rule (a '-' in the id may stand for a subfolder). A
// listed name that cannot be a desktop id, one with a '/' or a ".." part, is
// passed over like an entry that is not installed.
std::optional<QString> FindDefaultHandlerEntry(const XdgDirs& dirs, const QString& mimeType);

// Starts the default text/html handler with the target, detached and without a
// shell. fallbackResult is returned when no handler is registered.
OpenResult StartHtmlHandler(const QString& target, OpenResult fallbackResult, const XdgDirs& dirs);

// The whole opening: desktopOpener first; when it refuses, the text/html handler.
OpenResult OpenTarget(const QString& target,
                      const std::function<bool(const QString&)>& desktopOpener,
                      const XdgDirs& dirs);

}  // namespace desktop
