// What a run shows over the main dialog: its message boxes and the error dialog.

#include <sys/inotify.h>
#include <unistd.h>

#include <QAccessible>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QMessageBox>
#include <QTest>
#include <QUrl>

#include "dialog_fixture.h"
#include "modal_answerer.h"

namespace {

// Takes the links a label would open in place of the desktop.
class LinkRecorder : public QObject {
    Q_OBJECT

public:
    LinkRecorder() {
        for (const char* scheme : {"file", "http", "https"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
        }
    }
    ~LinkRecorder() override {
        for (const char* scheme : {"file", "http", "https"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    LinkRecorder(const LinkRecorder&) = delete;
    LinkRecorder& operator=(const LinkRecorder&) = delete;

    QStringList opened;

public slots:
    void Open(const QUrl& url) { opened << url.toString(); }
};

// Reports whether anything opened a file since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS),
                  0);
    }
    ~OpenWatch() { close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool Opened() const {
        alignas(inotify_event) char events[4096];
        return read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
};

// What a message box or the error dialog showed, read as a screen reader
// reads it, and the links clicking anywhere on its text opened.
struct Shown {
    QString text;
    QString caption;
    QStringList opened;
};

// Clicks over the whole text, where a link would take the click, then closes the window.
void ReadAndClose(QWidget* modal, LinkRecorder& links, Shown& shown) {
    QLabel* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) {
        label = modal->findChild<QLabel*>(QStringLiteral("IDC_ERROR_CODE"));
    }
    ASSERT_NE(label, nullptr);
    shown.caption = modal->windowTitle();
    shown.text = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    const int line = label->fontMetrics().height();
    for (int y = line / 2; y < label->height(); y += line) {
        for (int x = 1; x < label->width(); x += 4) {
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, y));
        }
    }
    shown.opened = links.opened;
    modal->close();
}

class MessagesTest : public DialogTest {
protected:
    void PressAlterUser() { QTest::mouseClick(Find("IDOK"), Qt::LeftButton); }
    void FillSimpleChange(const char* username, const char* current) {
        Edit("IDC_DATABASE")->setText(QStringLiteral("DEMO"));
        Edit("IDC_USERNAME")->setText(QString::fromLatin1(username));
        Edit("IDC_CURRENT_PASSWORD")->setText(QString::fromLatin1(current));
        Edit("IDC_NEW_PASSWORD")->setText(QStringLiteral("lion"));
        Edit("IDC_REPEAT_PASSWORD")->setText(QStringLiteral("lion"));
    }
};

TEST_F(MessagesTest, TheErrorDialogOpensCentredOverTheMainDialogWithTheProgramsIcon) {
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));
    // Away from the screen's centre, where a dialog placed on the screen would open.
    dialog().move(dialog().pos() + QPoint(90, -40));
    FillSimpleChange("SCOTT", "wrong");

    QRect shown;
    QIcon icon;
    ModalAnswerer answer([&](QWidget* modal) {
        shown = modal->frameGeometry();
        icon = modal->windowHandle() != nullptr ? modal->windowHandle()->icon() : QIcon();
        modal->close();
    });
    PressAlterUser();

    ASSERT_TRUE(answer.Happened());
    const QPoint offset = shown.center() - dialog().frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ", " << offset.y();
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(32).toImage(), dialog().windowIcon().pixmap(32).toImage());
}

struct HostileName {
    const char* name;
    QString inner;  // the user name within its double quotes
};

class HostileNameTest : public MessagesTest, public ::testing::WithParamInterface<HostileName> {
protected:
    QString Picture() const { return folder_.filePath(QStringLiteral("picture.png")); }
    QString Inner() const {
        QString inner = GetParam().inner;
        return inner.replace(QStringLiteral("@PICTURE@"), Picture());
    }
    // Gives the demo database an account of that name, locked.
    void AddAccount(const QString& name) {
        QFile file(folder_.filePath(QStringLiteral("state.json")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject databases = state[QStringLiteral("databases")].toObject();
        QJsonObject demo = databases[QStringLiteral("DEMO")].toObject();
        QJsonObject accounts = demo[QStringLiteral("accounts")].toObject();
        QJsonObject account = accounts[QStringLiteral("SCOTT")].toObject();
        account[QStringLiteral("locked")] = true;
        accounts[name] = account;
        demo[QStringLiteral("accounts")] = accounts;
        databases[QStringLiteral("DEMO")] = demo;
        state[QStringLiteral("databases")] = databases;
        file.resize(0);
        file.write(QJsonDocument(state).toJson());
    }
    Shown RunAlterUser() {
        Shown shown;
        LinkRecorder links;
        ModalAnswerer answer([&](QWidget* modal) { ReadAndClose(modal, links, shown); });
        PressAlterUser();
        EXPECT_TRUE(answer.Happened());
        return shown;
    }
};

TEST_P(HostileNameTest, IsShownAsTextInTheSuccessWarningAndFailureMessages) {
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(Picture()));
    const OpenWatch picture(Picture());
    const QString inner = Inner();
    const QString name = QLatin1Char('"') + inner + QLatin1Char('"');
    Store("expand", 1);
    Open();
    Edit("IDC_DATABASE")->setText(QStringLiteral("DEMO"));
    Edit("IDC_USERNAME")->setText(name);
    Edit("IDC_DBA_ACCOUNT")->setText(QStringLiteral("SYSTEM"));
    Edit("IDC_DBA_PASSWORD")->setText(QStringLiteral("manager"));

    const Shown failure = RunAlterUser();
    EXPECT_EQ(failure.text,
              QStringLiteral("ORA-01918: user '") + inner + QStringLiteral("' does not exist"));

    AddAccount(inner);
    const Shown success = RunAlterUser();
    EXPECT_EQ(success.text,
              QStringLiteral("User ") + name + QStringLiteral(" was successfully unlocked"));

    const QString warningText = QStringLiteral("No change for ") + name;
    Shown warning;
    {
        LinkRecorder links;
        ModalAnswerer answer([&](QWidget* modal) { ReadAndClose(modal, links, warning); });
        dialog().Deliver(account::Report::Warning(warningText.toStdString()));
        EXPECT_TRUE(answer.Happened());
    }
    EXPECT_EQ(warning.text, warningText);
    EXPECT_EQ(warning.caption, QStringLiteral("Keyturn"));

    for (const Shown* shown : std::initializer_list<const Shown*>{&failure, &success, &warning}) {
        EXPECT_EQ(shown->opened, QStringList());
    }
    EXPECT_FALSE(picture.Opened());
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileNameTest,
    ::testing::Values(HostileName{"Link", QStringLiteral("<a href=file:///etc/passwd>x")},
                      HostileName{"Image", QStringLiteral("<img src=@PICTURE@>")},
                      HostileName{"Entity", QStringLiteral("&lt;b&gt;")},
                      HostileName{"BidiControl", QStringLiteral("\u202Eabc.exe")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "messages_test.moc"
