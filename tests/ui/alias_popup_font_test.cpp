// The Database field's suggestions drop from it in its own font: the list is a
// window of its own, which takes the application's font unless given one.

#include <QAbstractItemView>
#include <QCompleter>

#include "dialog_fixture.h"

namespace {

TEST_F(DialogTest, AliasSuggestionsUseTheFieldsFont) {
    Open();
    QLineEdit* database = Edit("IDC_DATABASE");
    ASSERT_NE(database->completer(), nullptr);
    const QFont popup = database->completer()->popup()->font();
    EXPECT_EQ(popup.pixelSize(), database->font().pixelSize());
    EXPECT_EQ(popup.stretch(), database->font().stretch());
    EXPECT_EQ(popup.family(), database->font().family());
}

}  // namespace
