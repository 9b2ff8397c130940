// The Database field's suggestions drop from it in its own font: the list is a
// window of its own, which takes the application's font unless given one.

#include <QAbstractItemView>
#include <QCompleter>
#include <QTest>

#include "dialog_fixture.h"
#include "ui/alias_completer.h"

namespace {

// The list is made once there is an alias to suggest.
class OneAlias {
public:
    OneAlias() : saved_(ui::AliasCompleter::AliasSource()) {
        ui::AliasCompleter::AliasSource() = [] {
            aliases::AliasList list;
            list.aliases.emplace_back().name = "DEMO";
            return list;
        };
    }
    ~OneAlias() { ui::AliasCompleter::AliasSource() = saved_; }
    OneAlias(const OneAlias&) = delete;
    OneAlias& operator=(const OneAlias&) = delete;

private:
    ui::AliasCompleter::Source saved_;
};

TEST_F(DialogTest, AliasSuggestionsUseTheFieldsFont) {
    const OneAlias source;
    Open();
    QLineEdit* database = Edit("IDC_DATABASE");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog()));
    ASSERT_TRUE(QTest::qWaitFor([database] { return database->completer() != nullptr; }));

    const QFont popup = database->completer()->popup()->font();
    EXPECT_EQ(popup.pixelSize(), database->font().pixelSize());
    EXPECT_EQ(popup.stretch(), database->font().stretch());
    EXPECT_EQ(popup.family(), database->font().family());
}

}  // namespace
