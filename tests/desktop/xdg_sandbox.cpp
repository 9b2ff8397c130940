#include "xdg_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextStream>

namespace {

const char* const kVariables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                  "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"};

}  // namespace

XdgSandbox::XdgSandbox() {
    for (const char* name : kVariables) {
        if (qEnvironmentVariableIsSet(name)) {
            saved_[name] = qgetenv(name);
        }
    }
    for (const char* folder : {"config", "etc-xdg", "data/applications", "share/applications"}) {
        QDir(root_.path()).mkpath(QString::fromLatin1(folder));
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Path("etc-xdg")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path("data")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(Path("share")));
    qunsetenv("XDG_CURRENT_DESKTOP");
}

XdgSandbox::~XdgSandbox() {
    for (const char* name : kVariables) {
        const auto saved = saved_.find(name);
        if (saved == saved_.end()) {
            qunsetenv(name);
        } else {
            qputenv(name, saved->second);
        }
    }
}

desktop::XdgDirs XdgSandbox::Dirs() const {
    return desktop::XdgDirs::FromEnvironment();
}

void XdgSandbox::WriteFile(const QString& relative, const QString& text) const {
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text.toUtf8());
    }
}

void XdgSandbox::InstallEntry(const QString& desktopId, const QString& entryText) const {
    WriteFile(QStringLiteral("data/applications/") + desktopId, entryText);
}

void XdgSandbox::SetDefaultHtmlHandler(const QString& desktopIds) const {
    WriteFile(QStringLiteral("config/mimeapps.list"),
              QStringLiteral("[Default Applications]\ntext/html=") + desktopIds + u'\n');
}

void XdgSandbox::InstallRecordingHandler(const QString& exec) const {
    // A space in the script's name makes the Exec line's quoting matter.
    const QString script = Path(QStringLiteral("record handler"));
    WriteFile(QStringLiteral("record handler"),
              QStringLiteral("#!/bin/sh\nout='%1'\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done"
                             " > \"$out.part\" && mv \"$out.part\" \"$out\"\n")
                  .arg(RecordedArgumentsFile()));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString quoted = QStringLiteral("\"") + script + u'"';
    InstallEntry(QStringLiteral("recorder.desktop"),
                 QStringLiteral("[Desktop Entry]\nType=Application\nName=Recorder\nExec=") +
                     QString(exec).replace(QStringLiteral("@HANDLER@"), quoted) + u'\n');
    SetDefaultHtmlHandler(QStringLiteral("recorder.desktop;"));
}

QStringList XdgSandbox::RecordedArguments() const {
    const QString path = RecordedArgumentsFile();
    if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 10000)) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
