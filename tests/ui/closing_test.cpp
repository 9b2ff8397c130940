// Every way of closing the dialog saves the remembered values.

#include <QAction>
#include <QFile>
#include <QTest>
#include <functional>

#include "dialog_fixture.h"

namespace {

struct CloseCase {
    const char* name;
    std::function<void(DialogTest&)> close;
};

class ClosingTest : public DialogTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    void CloseTheDialog() {
        GetParam().close(*this);
        EXPECT_FALSE(dialog().isVisible());
        EXPECT_EQ(dialog().result(), QDialog::Rejected);
    }
};

TEST_P(ClosingTest, SavesModeAccountAndDatabase) {
    Store("expand", 1);
    Open();
    Edit("IDC_DATABASE")->setText(QStringLiteral("ORA7"));
    Edit("IDC_DBA_ACCOUNT")->setText(QStringLiteral("SYSTEM"));
    Edit("IDC_DBA_PASSWORD")->setText(QStringLiteral("manager"));

    CloseTheDialog();

    EXPECT_EQ(Stored("expand").toString(), QStringLiteral("1"));
    EXPECT_EQ(Stored("dba_account").toString(), QStringLiteral("SYSTEM"));
    EXPECT_EQ(Stored("database").toString(), QStringLiteral("ORA7"));
}

TEST_P(ClosingTest, EmptyFieldsLeaveTheStoredValues) {
    Store("database", QStringLiteral("DEMO"));
    Store("dba_account", QStringLiteral("SYSTEM"));
    Store("expand", 1);
    Open();
    Edit("IDC_DATABASE")->clear();
    ClickToggle();

    CloseTheDialog();

    EXPECT_EQ(Stored("expand").toString(), QStringLiteral("0"));
    EXPECT_EQ(Stored("dba_account").toString(), QStringLiteral("SYSTEM"));
    EXPECT_EQ(Stored("database").toString(), QStringLiteral("DEMO"));
}

TEST_P(ClosingTest, SimpleModeStillSavesTheHiddenAdministrator) {
    Open();
    Edit("IDC_DBA_ACCOUNT")->setText(QStringLiteral("NOVIEW_DBA"));

    CloseTheDialog();

    EXPECT_EQ(Stored("expand").toString(), QStringLiteral("0"));
    EXPECT_EQ(Stored("dba_account").toString(), QStringLiteral("NOVIEW_DBA"));
    EXPECT_FALSE(Stored("database").isValid());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingTest,
    ::testing::Values(
        CloseCase{"Exit",
                  [](DialogTest& t) { QTest::mouseClick(t.Find("IDCANCEL"), Qt::LeftButton); }},
        CloseCase{"Escape",
                  [](DialogTest& t) { QTest::keyClick(t.Edit("IDC_USERNAME"), Qt::Key_Escape); }},
        CloseCase{"WindowClose", [](DialogTest& t) { t.dialog().close(); }},
        CloseCase{"ContextMenuClose",
                  [](DialogTest& t) { t.dialog().actions().first()->trigger(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, NothingButTheFourValuesIsEverStored) {
    Store("expand", 1);
    Open();
    Edit("IDC_USERNAME")->setText(QStringLiteral("SCOTT"));
    Edit("IDC_NEW_PASSWORD")->setText(QStringLiteral("n3w-secret"));
    Edit("IDC_DBA_ACCOUNT")->setText(QStringLiteral("SYSTEM"));
    Edit("IDC_DBA_PASSWORD")->setText(QStringLiteral("manager"));
    dialog().close();

    QFile file(ProfilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_EQ(content, QByteArray("[Settings]\ndba_account=SYSTEM\nexpand=1\n"));
}

}  // namespace
