#include "desktop/link_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "xdg_sandbox.h"

using namespace desktop;

// Lets failures show texts as texts and results as their numbers.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace desktop {

static void PrintTo(OpenResult result, std::ostream* out) {
    *out << static_cast<int>(result);
}

}  // namespace desktop

namespace {

TEST(OpenFailureMessage, NamesTheReasonForEveryResult) {
    const struct {
        int result;
        const char* reason;
    } rows[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {27, "The filename association is\nincomplete or invalid."},
        {31, "There is no application associated\nwith the given filename extension."},
        {4, "Unknown Error (4) occurred."},
        {-7, "Unknown Error (-7) occurred."},
        {33, "Unknown Error (33) occurred."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(OpenFailureMessage(static_cast<OpenResult>(row.result)),
                  QStringLiteral("Unable to open hyperlink:\n\n") + QString::fromUtf8(row.reason))
            << "result " << row.result;
    }
}

TEST(CutAtPlaceholder, DropsThePlaceholderAndWhatFollows) {
    const struct {
        const char* exec;
        const char* cut;
    } rows[] = {
        {"firefox %u", "firefox "},
        {"\"/opt/b/browser\" \"%1\" --new-tab", "\"/opt/b/browser\" "},
        {"browser --x=\"%U\"", "browser --x="},
        {"browser %F", "browser "},
        {"browser %f --later", "browser "},
        {"browser", "browser"},
        // The quoted placeholder wins even over an earlier bare one.
        {"browser %u then \"%1\"", "browser %u then "},
        // "%%" is a percent sign, so "%%u" is no placeholder.
        {"browser --zoom=100%%u %u", "browser --zoom=100%%u "},
        // An unclosed quote before the placeholder is no quoted placeholder.
        {"browser \"%u", "browser \""},
        {"%u", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CutAtPlaceholder(QString::fromUtf8(row.exec)), QString::fromUtf8(row.cut))
            << row.exec;
    }
}

TEST(HandlerCommandLine, IsTheCutCommandWithTheTargetAsOneArgument) {
    const QString target = QStringLiteral("mailto:a@b.example?subject=ZENT: Product feedback&x");
    const struct {
        const char* exec;
        QStringList expected;  // empty: no command line
    } rows[] = {
        {"firefox %u", {"firefox", target}},
        {"browser", {"browser", target}},
        {"\"/opt/My Browser/run\" --new-window \"%u\" --dropped",
         {"/opt/My Browser/run", "--new-window", target}},
        {"run  --two-spaces  %U", {"run", "--two-spaces", target}},
        {"run \"a \\\"quoted\\\" \\$HOME \\\\ \\` x\" %u",
         {"run", "a \"quoted\" $HOME \\ ` x", target}},
        {"run \"\" %u", {"run", "", target}},
        {"run --name=%c --entry %k %i --pct=50%% %d %u",
         {"run", "--name=Web", "--entry", "/apps/web.desktop", "--icon", "web-icon", "--pct=50%",
          target}},
        {"run \"unclosed %u", {}},
        {"%u", {}},
        {"", {}},
        {"\"\" %u", {}},
    };
    const DesktopEntry entry{
        QStringLiteral("/apps/web.desktop"), {}, QStringLiteral("Web"), QStringLiteral("web-icon")};
    for (const auto& row : rows) {
        DesktopEntry withExec = entry;
        withExec.exec = QString::fromUtf8(row.exec);
        const std::optional<QStringList> commandLine = HandlerCommandLine(withExec, target);
        if (row.expected.isEmpty()) {
            EXPECT_FALSE(commandLine) << row.exec;
        } else {
            EXPECT_EQ(commandLine.value_or(QStringList{}), row.expected) << row.exec;
        }
    }
}

TEST(ReadDesktopEntry, ReadsTheMainGroupWithKeyFileEscapes) {
    XdgSandbox sandbox;
    sandbox.WriteFile(QStringLiteral("e.desktop"),
                      QStringLiteral("# comment\n[Desktop Entry]\nName=Web\\sBrowser\n"
                                     "Name[de]=Netz\nIcon=web\nExec = \"/opt/a\\\\b\" %u\n"
                                     "[Desktop Action private]\nExec=other --private %u\n"));
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(sandbox.Path("e.desktop"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->exec, QStringLiteral("\"/opt/a\\b\" %u"));
    EXPECT_EQ(entry->name, QStringLiteral("Web Browser"));
    EXPECT_EQ(entry->icon, QStringLiteral("web"));
    EXPECT_FALSE(ReadDesktopEntry(sandbox.Path("missing.desktop")));
}

TEST(FindDefaultHandlerEntry, FollowsTheMimeAppsListOrder) {
    XdgSandbox sandbox;
    const QString entry = QStringLiteral("[Desktop Entry]\nExec=x %u\n");
    sandbox.InstallEntry(QStringLiteral("user.desktop"), entry);
    sandbox.WriteFile(QStringLiteral("share/applications/system.desktop"), entry);
    sandbox.WriteFile(QStringLiteral("share/applications/desk.desktop"), entry);

    EXPECT_FALSE(FindDefaultHandlerEntry(sandbox.Dirs(), QStringLiteral("text/html")));

    sandbox.WriteFile(QStringLiteral("share/applications/mimeapps.list"),
                      QStringLiteral("[Default Applications]\ntext/html=system.desktop\n"));
    EXPECT_EQ(FindDefaultHandlerEntry(sandbox.Dirs(), QStringLiteral("text/html")),
              sandbox.Path("share/applications/system.desktop"));

    // The user's list comes first; an entry it names that is not installed is skipped,
    // and a key in another group does not count.
    sandbox.WriteFile(QStringLiteral("config/mimeapps.list"),
                      QStringLiteral("[Added Associations]\ntext/html=system.desktop\n"
                                     "[Default Applications]\ntext/plain=user.desktop\n"
                                     "text/html = gone.desktop;user.desktop;\n"));
    EXPECT_EQ(FindDefaultHandlerEntry(sandbox.Dirs(), QStringLiteral("text/html")),
              sandbox.Path("data/applications/user.desktop"));

    // The current desktop's own list comes before the general one.
    qputenv("XDG_CURRENT_DESKTOP", "Other:Desk");
    sandbox.WriteFile(QStringLiteral("config/desk-mimeapps.list"),
                      QStringLiteral("[Default Applications]\ntext/html=desk.desktop\n"));
    EXPECT_EQ(FindDefaultHandlerEntry(sandbox.Dirs(), QStringLiteral("text/html")),
              sandbox.Path("share/applications/desk.desktop"));
}

TEST(FindDefaultHandlerEntry, TakesDesktopIdsAsNamesNotPaths) {
    const struct {
        const char* ids;    // the text/html default; "@DIR@" is the sandbox
        const char* found;  // below the sandbox; nullptr: every id is ignored
    } rows[] = {
        {"../../tmp/evil.desktop", nullptr},
        {"@DIR@tmp/evil.desktop", nullptr},
        {"vendor/web.desktop", nullptr},
        // A dash may stand for a subfolder, but never for a way out of the folder.
        {"..-..-tmp-evil.desktop", nullptr},
        {"vendor-..-..-..-tmp-evil.desktop", nullptr},
        {"vendor-web.desktop", "data/applications/vendor/web.desktop"},
        {"my-browser.desktop", "data/applications/my-browser.desktop"},
        // An id that is ignored does not end the search.
        {"../../tmp/evil.desktop;my-browser.desktop", "data/applications/my-browser.desktop"},
    };
    XdgSandbox sandbox;
    const QString entry = QStringLiteral("[Desktop Entry]\nExec=x %u\n");
    sandbox.WriteFile(QStringLiteral("tmp/evil.desktop"), entry);
    sandbox.InstallEntry(QStringLiteral("vendor/web.desktop"), entry);
    sandbox.InstallEntry(QStringLiteral("my-browser.desktop"), entry);
    for (const auto& row : rows) {
        sandbox.SetDefaultHtmlHandler(
            QString::fromUtf8(row.ids).replace("@DIR@", sandbox.Path("")));
        const std::optional<QString> expected =
            row.found ? std::optional<QString>(sandbox.Path(row.found)) : std::nullopt;
        EXPECT_EQ(FindDefaultHandlerEntry(sandbox.Dirs(), QStringLiteral("text/html")), expected)
            << row.ids;
    }
}

// Folders "a", "a-a", "a-a-a" ... that all link back to the applications folder
// make every reading of every '-' as a subfolder exist: an id of 64 parts then
// has 2^63 of them, and the look-up runs when a link is clicked. The test's time
// limit fails a search that tries them all.
TEST(FindDefaultHandlerEntry, SearchesALongIdThroughFoldersLinkedToThemselvesOnce) {
    XdgSandbox sandbox;
    QStringList parts;
    for (int i = 0; i < 63; ++i) {
        parts << QStringLiteral("a");
        ASSERT_TRUE(
            QFile::link(QStringLiteral("."),
                        sandbox.Path(QStringLiteral("data/applications/") + parts.join(u'-'))));
    }
    sandbox.InstallEntry(QStringLiteral("web.desktop"),
                         QStringLiteral("[Desktop Entry]\nExec=x %u\n"));
    const QString missing = parts.join(u'-') + QStringLiteral("-missing.desktop");
    const QString present = parts.join(u'-') + QStringLiteral("-web.desktop");

    sandbox.SetDefaultHtmlHandler(missing);
    EXPECT_FALSE(FindDefaultHandlerEntry(sandbox.Dirs(), QStringLiteral("text/html")));

    // A missing id does not end the search, and a long one is still found.
    sandbox.SetDefaultHtmlHandler(missing + u';' + present);
    const std::optional<QString> found =
        FindDefaultHandlerEntry(sandbox.Dirs(), QStringLiteral("text/html"));
    ASSERT_TRUE(found);
    EXPECT_EQ(QFileInfo(*found).canonicalFilePath(),
              QFileInfo(sandbox.Path("data/applications/web.desktop")).canonicalFilePath());
}

TEST(FindDefaultHandlerEntry, ReadsOnlyRegularFilesAndNeverWaits) {
    XdgSandbox sandbox;
    const QString entry = QStringLiteral("[Desktop Entry]\nExec=x %u\n");
    sandbox.InstallEntry(QStringLiteral("web.desktop"), entry);
    // Opening a FIFO for reading waits for a writer that never comes.
    ASSERT_EQ(mkfifo(QFile::encodeName(sandbox.Path("config/mimeapps.list")), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(sandbox.Path("data/applications/fifo.desktop")), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(sandbox.Path("config/desk-mimeapps.list")));
    qputenv("XDG_CURRENT_DESKTOP", "Desk");
    sandbox.WriteFile(
        QStringLiteral("dots/mimeapps.list"),
        QStringLiteral("[Default Applications]\ntext/html=fifo.desktop;web.desktop\n"));
    // A list linked from elsewhere, as dotfile managers do, is read.
    ASSERT_TRUE(QFile::link(sandbox.Path("dots/mimeapps.list"),
                            sandbox.Path("data/applications/mimeapps.list")));

    EXPECT_EQ(FindDefaultHandlerEntry(sandbox.Dirs(), QStringLiteral("text/html")),
              sandbox.Path("data/applications/web.desktop"));
    EXPECT_FALSE(ReadDesktopEntry(sandbox.Path("data/applications/fifo.desktop")));
    EXPECT_FALSE(ReadDesktopEntry(sandbox.Path("config/desk-mimeapps.list")));
}

TEST(StartHtmlHandler, MapsWhatGoesWrongOntoTheResultNumbers) {
    constexpr auto kUnlisted = static_cast<OpenResult>(77);
    const struct {
        const char* exec;  // nullptr: no entry installed; "@DIR@" is the sandbox
        OpenResult expected;
    } rows[] = {
        {nullptr, kUnlisted},  // no handler: the desktop opener's result stands
        {"", OpenResult::AssociationIncomplete},
        {"\"unclosed %u", OpenResult::AssociationIncomplete},
        {"keyturn-no-such-program-anywhere %u", OpenResult::FileNotFound},
        {"\"@DIR@/missing\" %u", OpenResult::FileNotFound},
        {"\"@DIR@/no/such/folder/run\" %u", OpenResult::PathNotFound},
        {"\"@DIR@/plain file\" %u", OpenResult::AccessDenied},
        {"\"@DIR@/data\" %u", OpenResult::AccessDenied},
    };
    for (const auto& row : rows) {
        XdgSandbox sandbox;
        sandbox.WriteFile(QStringLiteral("plain file"), QStringLiteral("not a program\n"));
        if (row.exec != nullptr) {
            const QString exec = QString::fromUtf8(row.exec).replace("@DIR@", sandbox.Path(""));
            sandbox.InstallEntry(QStringLiteral("h.desktop"),
                                 QStringLiteral("[Desktop Entry]\nName=H\n") +
                                     (exec.isEmpty() ? QString() : QStringLiteral("Exec=") + exec));
            sandbox.SetDefaultHtmlHandler(QStringLiteral("h.desktop"));
        }
        EXPECT_EQ(StartHtmlHandler(QStringLiteral("https://x.example/"), kUnlisted, sandbox.Dirs()),
                  row.expected)
            << (row.exec ? row.exec : "(no entry)");
    }
}

TEST(OpenTarget, HandsTheTargetToTheHandlerWhenTheDesktopRefuses) {
    XdgSandbox sandbox;
    sandbox.InstallRecordingHandler(QStringLiteral("@HANDLER@ --new-window \"%u\" --dropped"));
    const QString target =
        QStringLiteral("mailto:a@b.example?subject=ZENT: Product feedback&body=Type it");
    QStringList offered;
    const auto refuse = [&](const QString& t) {
        offered << t;
        return false;
    };
    EXPECT_EQ(OpenTarget(target, refuse, sandbox.Dirs()), OpenResult::OpenedByHandler);
    EXPECT_EQ(offered, QStringList{target});
    EXPECT_EQ(sandbox.RecordedArguments(), (QStringList{"--new-window", target}));
}

TEST(OpenTarget, StopsAtTheDesktopWhenItOpens) {
    XdgSandbox sandbox;
    sandbox.InstallRecordingHandler(QStringLiteral("@HANDLER@ %u"));
    EXPECT_EQ(OpenTarget(
                  QStringLiteral("https://x.example/"), [](const QString&) { return true; },
                  sandbox.Dirs()),
              OpenResult::OpenedByDesktop);
    EXPECT_FALSE(QFile::exists(sandbox.RecordedArgumentsFile()));
}

TEST(OpenTarget, FailsWithNoAssociationWhenNothingTakesTheTarget) {
    XdgSandbox sandbox;
    EXPECT_EQ(OpenTarget(
                  QStringLiteral("https://x.example/"), [](const QString&) { return false; },
                  sandbox.Dirs()),
              OpenResult::NoAssociation);
}

}  // namespace
