// The Database field's suggestions from tnsnames.ora, over files in the test's
// own folder: TNS_ADMIN and HOME point there, ORACLE_HOME is unset.

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "dialog_fixture.h"
#include "environment_variable.h"
#include "modal_answerer.h"
#include "ui/alias_completer.h"

namespace {

constexpr char kAliases[] =
    "# the team's databases\n"
    "DEMO = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = h)(PORT = 1521)))\n"
    "demo_old, NOVIEW =\n"
    "  (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = h)(PORT = 1521)))\n"
    "ORA7 = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = h)(PORT = 1521)))\n"
    "Sales.Example.Com = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = s)(PORT = 1521)))\n";

class AliasCompleterTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("admin")));
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("home")));
        tnsAdmin_.emplace("TNS_ADMIN",
                          QFile::encodeName(folder_.filePath(QStringLiteral("admin"))).constData());
        home_.emplace("HOME",
                      QFile::encodeName(folder_.filePath(QStringLiteral("home"))).constData());
        oracleHome_.emplace("ORACLE_HOME", nullptr);
    }
    void TearDown() override {
        DialogTest::TearDown();
        oracleHome_.reset();
        home_.reset();
        tnsAdmin_.reset();
    }

    void WriteTnsNames(const QByteArray& text) {
        QFile file(folder_.filePath(QStringLiteral("admin/tnsnames.ora")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }

    // Opens the dialog and lets it draw its first frame, after which the
    // files are read; waits until what they hold is offered.
    void OpenAndDraw() {
        Open();
        auto* completer = Database()->findChild<ui::AliasCompleter*>();
        ASSERT_NE(completer, nullptr);
        QSignalSpy read(completer, &ui::AliasCompleter::Read);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));
        ASSERT_TRUE(QTest::qWaitFor([&read] { return !read.isEmpty(); }));
    }

    QLineEdit* Database() const { return Edit("IDC_DATABASE"); }
    // None until the files have named an alias.
    QAbstractItemView* Popup() const {
        return Database()->completer() != nullptr ? Database()->completer()->popup() : nullptr;
    }
    QStringList Suggestions() const {
        QStringList shown;
        if (Popup() != nullptr && Popup()->isVisible()) {
            for (int row = 0; row < Popup()->model()->rowCount(); ++row) {
                shown << Popup()->model()->index(row, 0).data().toString();
            }
        }
        return shown;
    }
    // Keys go where the user's keys go: to the popup while it is open.
    void Press(Qt::Key key) {
        const bool open = Popup() != nullptr && Popup()->isVisible();
        QTest::keyClick(open ? static_cast<QWidget*>(Popup()) : Database(), key);
    }

private:
    std::optional<db::EnvironmentVariable> tnsAdmin_;
    std::optional<db::EnvironmentVariable> home_;
    std::optional<db::EnvironmentVariable> oracleHome_;
};

TEST_F(AliasCompleterTest, SuggestsTheAliasesThatStartWithWhatIsTypedInAnyCase) {
    WriteTnsNames(kAliases);
    OpenAndDraw();
    QTest::keyClicks(Database(), QStringLiteral("dE"));
    EXPECT_EQ(Suggestions(), (QStringList{QStringLiteral("DEMO"), QStringLiteral("demo_old")}));
    EXPECT_EQ(Database()->text(), QStringLiteral("dE"));

    // A mark that sorts between the capitals and the small letters, where a
    // list sorted by case would part the two spellings.
    Database()->clear();
    QTest::keyClicks(Database(), QStringLiteral("DEMO_"));
    EXPECT_EQ(Suggestions(), QStringList{QStringLiteral("demo_old")});

    Database()->clear();
    QTest::keyClicks(Database(), QStringLiteral("sales."));
    EXPECT_EQ(Suggestions(), QStringList{QStringLiteral("Sales.Example.Com")});
    EXPECT_EQ(Database()->text(), QStringLiteral("sales."));
}

TEST_F(AliasCompleterTest, ChoosingASuggestionFillsTheFieldAndRunsNothing) {
    WriteTnsNames(kAliases);
    OpenAndDraw();
    ModalAnswerer answerer(&dialog());
    QTest::keyClicks(Database(), QStringLiteral("no"));
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(Database()->text(), QStringLiteral("NOVIEW"));
    EXPECT_FALSE(Popup()->isVisible());
    EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(AliasCompleterTest, EnterWithoutChoosingStillRunsAlterUser) {
    WriteTnsNames(kAliases);
    OpenAndDraw();
    QTest::keyClicks(Database(), QStringLiteral("DEMO"));
    ASSERT_EQ(Suggestions(), (QStringList{QStringLiteral("DEMO"), QStringLiteral("demo_old")}));
    ModalAnswerer answerer(&dialog());
    Press(Qt::Key_Return);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].text, QStringLiteral("A username is required"));
    EXPECT_EQ(Database()->text(), QStringLiteral("DEMO"));
    EXPECT_FALSE(Popup()->isVisible());
}

TEST_F(AliasCompleterTest, TabStillMovesOnWhileTheListIsOpen) {
    WriteTnsNames(kAliases);
    OpenAndDraw();
    QTest::keyClicks(Database(), QStringLiteral("or"));
    ASSERT_EQ(Suggestions(), QStringList{QStringLiteral("ORA7")});
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), QStringLiteral("IDC_USERNAME"));
    EXPECT_EQ(Database()->text(), QStringLiteral("or"));
    EXPECT_FALSE(Popup()->isVisible());
}

TEST_F(AliasCompleterTest, AnEasyConnectStringIsLeftAlone) {
    WriteTnsNames(kAliases);
    OpenAndDraw();
    for (const QString& typed :
         {QStringLiteral("dbhost.example.com:1521/ORCLPDB1"), QStringLiteral("DEMO:1521/demo")}) {
        Database()->clear();
        QTest::keyClicks(Database(), typed);
        EXPECT_EQ(Database()->text(), typed);
        EXPECT_TRUE(Suggestions().isEmpty()) << typed.toStdString();
    }
}

TEST_F(AliasCompleterTest, ADamagedFileGivesNoSuggestionsAndNoError) {
    constexpr char kDamaged[] = "DEMO = (DESCRIPTION = (ADDRESS = (HOST = h)\n\x01\xff((((\0==,,\n";
    WriteTnsNames(QByteArray(kDamaged, sizeof kDamaged - 1));
    ModalAnswerer answerer(nullptr);
    OpenAndDraw();
    QTest::keyClicks(Database(), QStringLiteral("d"));
    EXPECT_TRUE(Suggestions().isEmpty());
    EXPECT_EQ(Database()->text(), QStringLiteral("d"));
    EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(AliasCompleterTest, TheStoredAliasIsRestoredAndTheFilesAreReadOnlyAfterTheFirstFrame) {
    WriteTnsNames(kAliases);
    Store("database", QStringLiteral("ora7"));
    Open();
    EXPECT_EQ(Database()->completer(), nullptr);
    EXPECT_EQ(Database()->text(), QStringLiteral("ora7"));
    EXPECT_EQ(Focused(), QStringLiteral("IDC_USERNAME"));

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return Database()->completer() != nullptr &&
               Database()->completer()->model()->rowCount() == 5;
    }));
    EXPECT_FALSE(Popup()->isVisible());
    EXPECT_EQ(Database()->text(), QStringLiteral("ora7"));
}

// A source that stands for a hung network home: it answers only when the
// test lets it, or after a long while. Its state outlives the test, as the
// reading thread may.
class HungAliasSource {
public:
    HungAliasSource() : saved_(ui::AliasCompleter::AliasSource()) {
        ui::AliasCompleter::AliasSource() = [state = state_] {
            state->started = true;
            // Released in time unless something waited for the reading.
            state->answeredInTime =
                state->released.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
            return aliases::AliasList{};
        };
    }
    ~HungAliasSource() {
        Release();
        ui::AliasCompleter::AliasSource() = saved_;
    }
    HungAliasSource(const HungAliasSource&) = delete;
    HungAliasSource& operator=(const HungAliasSource&) = delete;

    bool Started() const { return state_->started; }
    void Release() {
        if (!releasedYet_) {
            releasedYet_ = true;
            release_.set_value();
        }
    }
    bool AnsweredInTime() const { return state_->answeredInTime; }

private:
    struct State {
        explicit State(std::shared_future<void> whenReleased) : released(std::move(whenReleased)) {}

        std::shared_future<void> released;
        std::atomic<bool> started = false;
        std::atomic<bool> answeredInTime = true;
    };

    ui::AliasCompleter::Source saved_;
    std::promise<void> release_;
    std::shared_ptr<State> state_ = std::make_shared<State>(release_.get_future().share());
    bool releasedYet_ = false;
};

TEST_F(AliasCompleterTest, TheDialogAnswersAndClosesWhileTheFilesAreStillBeingRead) {
    HungAliasSource source;
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));
    ASSERT_TRUE(QTest::qWaitFor([&source] { return source.Started(); }));

    QTest::keyClicks(Database(), QStringLiteral("DEMO"));
    EXPECT_EQ(Database()->text(), QStringLiteral("DEMO"));
    EXPECT_TRUE(Suggestions().isEmpty());

    dialog().close();
    dialog_.reset();
    // The source is let go only now: had the close waited for the reading,
    // it would have ended by its own long wait instead.
    source.Release();
    EXPECT_TRUE(source.AnsweredInTime());
}

}  // namespace
