// What choosing a password type in the drop-down does to New Password.

#include "dialog_fixture.h"

namespace {

struct TypeCase {
    const char* name;
    int type;
    QString label;
    QString newPasswordShows;  // the text typed beforehand is "secret"
    bool repeatEnabled;
    const char* focus;  // where the focus ends, from Dba Password
};

class PasswordTypeTest : public DialogTest, public ::testing::WithParamInterface<TypeCase> {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Store("expand", 1);
        Open();
        Edit("IDC_NEW_PASSWORD")->setText(QStringLiteral("secret"));
        Edit("IDC_REPEAT_PASSWORD")->setText(QStringLiteral("repeat"));
        Edit("IDC_DBA_PASSWORD")->setFocus();
    }
};

TEST_P(PasswordTypeTest, SetsLabelMaskTextAndRepeatField) {
    const TypeCase& c = GetParam();
    ChoosePasswordType(c.type);

    EXPECT_EQ(Find<QLabel>("IDC_NEW_PASSWORD_LABEL")->text(), c.label);
    EXPECT_EQ(Edit("IDC_NEW_PASSWORD")->displayText(), c.newPasswordShows);
    EXPECT_EQ(Edit("IDC_REPEAT_PASSWORD")->isEnabled(), c.repeatEnabled);
    EXPECT_EQ(Edit("IDC_REPEAT_PASSWORD")->text(), QStringLiteral("repeat"));
    EXPECT_EQ(Focused(), QString::fromLatin1(c.focus));
}

INSTANTIATE_TEST_SUITE_P(
    Types, PasswordTypeTest,
    ::testing::Values(TypeCase{"RegularPassword", 0, QStringLiteral("New Password"),
                               QStringLiteral("******"), true, "IDC_DBA_PASSWORD"},
                      TypeCase{"HashValue", 1, QStringLiteral("New Password"),
                               QStringLiteral("******"), true, "IDC_DBA_PASSWORD"},
                      TypeCase{"IdentifiedExternally", 2, QStringLiteral("Certificate (Optional)"),
                               QString(), false, "IDC_NEW_PASSWORD"},
                      TypeCase{"IdentifiedGlobally", 3, QStringLiteral("Directory (Required)"),
                               QString(), false, "IDC_NEW_PASSWORD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordTypeTest, TextTypedForADirectoryIsPlainThenMaskedAgainAndKept) {
    ChoosePasswordType(3);
    Edit("IDC_NEW_PASSWORD")->setText(QStringLiteral("cn=x"));
    EXPECT_EQ(Edit("IDC_NEW_PASSWORD")->displayText(), QStringLiteral("cn=x"));

    ChoosePasswordType(0);
    EXPECT_EQ(Edit("IDC_NEW_PASSWORD")->text(), QStringLiteral("cn=x"));
    EXPECT_EQ(Edit("IDC_NEW_PASSWORD")->displayText(), QStringLiteral("****"));
    EXPECT_TRUE(Edit("IDC_REPEAT_PASSWORD")->isEnabled());
}

TEST_F(PasswordTypeTest, EachChangeBetweenExternalAndGlobalClearsTheField) {
    ChoosePasswordType(2);
    Edit("IDC_NEW_PASSWORD")->setText(QStringLiteral("certificate"));
    ChoosePasswordType(3);
    EXPECT_EQ(Edit("IDC_NEW_PASSWORD")->text(), QString());
    Edit("IDC_NEW_PASSWORD")->setText(QStringLiteral("cn=x"));
    ChoosePasswordType(2);
    EXPECT_EQ(Edit("IDC_NEW_PASSWORD")->text(), QString());
}

TEST_F(PasswordTypeTest, OnlyTheUsersChoiceCounts) {
    // A selection made by the program is no choice of the user's.
    PasswordType()->setCurrentIndex(3);
    EXPECT_EQ(Edit("IDC_NEW_PASSWORD")->text(), QStringLiteral("secret"));
    EXPECT_TRUE(Edit("IDC_REPEAT_PASSWORD")->isEnabled());
}

}  // namespace
