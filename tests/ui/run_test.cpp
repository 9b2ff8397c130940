// "Alter User" over the stand-in database: the run, its boxes and dialogs.

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "dialog_fixture.h"
#include "modal_answerer.h"

namespace {

using Seen = ModalAnswerer::Seen;

class RunTest : public DialogTest {
protected:
    void Fill(std::initializer_list<std::pair<const char*, const char*>> fields) {
        for (const auto& [name, text] : fields) {
            Edit(name)->setText(QString::fromLatin1(text));
        }
    }
    void PressAlterUser() { QTest::mouseClick(Find("IDOK"), Qt::LeftButton); }
    // SCOTT's own change on the demo database, in simple mode.
    std::vector<Seen> ChangeScottsPassword(const char* current, const char* fresh) {
        Fill({{"IDC_DATABASE", "DEMO"},
              {"IDC_USERNAME", "SCOTT"},
              {"IDC_CURRENT_PASSWORD", current}});
        Fill({{"IDC_NEW_PASSWORD", fresh}, {"IDC_REPEAT_PASSWORD", fresh}});
        ModalAnswerer answerer(&dialog());
        PressAlterUser();
        return answerer.seen();
    }
};

class EnterTest : public RunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnterTest, EnterInAFieldRunsAlterUserAndKeepsTheDialogOpen) {
    Open();
    ModalAnswerer answerer(&dialog());
    QTest::keyClick(Find(GetParam()), Qt::Key_Return);

    ASSERT_EQ(answerer.seen().size(), 1u);
    const Seen& box = answerer.seen()[0];
    EXPECT_EQ(box.text, QStringLiteral("A username is required"));
    EXPECT_EQ(box.title, QStringLiteral("Keyturn"));
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_TRUE(box.ownedByOwner);
    EXPECT_EQ(Focused(), QStringLiteral("IDC_USERNAME"));
    EXPECT_TRUE(dialog().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Fields, EnterTest,
                         ::testing::Values("IDC_DATABASE", "IDC_USERNAME", "IDC_CURRENT_PASSWORD",
                                           "IDC_NEW_PASSWORD", "IDC_REPEAT_PASSWORD"));

TEST_F(RunTest, ChangesTheUsersOwnPassword) {
    const QString before = Account("SCOTT")[QStringLiteral("verifier")].toString();
    Open();
    const std::vector<Seen> seen = ChangeScottsPassword("tiger", "lion");

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Password successfully changed"));
    EXPECT_EQ(seen[0].icon, QMessageBox::Information);
    const QString after = Account("SCOTT")[QStringLiteral("verifier")].toString();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, VerifierWithSaltOf("lion", after));
    // The form stays as it was, ready to repeat the change.
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(Edit("IDC_NEW_PASSWORD")->text(), QStringLiteral("lion"));
    EXPECT_EQ(Edit("IDC_CURRENT_PASSWORD")->text(), QStringLiteral("tiger"));
}

TEST_F(RunTest, AnAdministratorLocksExpiresAndSetsAnotherUsersPassword) {
    Store("expand", 1);
    Open();
    Fill({{"IDC_DATABASE", "DEMO"},
          {"IDC_USERNAME", "SCOTT"},
          {"IDC_DBA_ACCOUNT", "SYSTEM"},
          {"IDC_DBA_PASSWORD", "manager"},
          {"IDC_NEW_PASSWORD", "puma"},
          {"IDC_REPEAT_PASSWORD", "puma"}});
    Find<QRadioButton>("IDC_LOCK")->setChecked(true);
    Find<QCheckBox>("IDC_EXPIRE")->setChecked(true);
    ModalAnswerer answerer(&dialog());
    PressAlterUser();

    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].icon, QMessageBox::Information);
    EXPECT_EQ(answerer.seen()[0].title, QStringLiteral("Keyturn"));
    const QJsonObject scott = Account("SCOTT");
    EXPECT_TRUE(scott[QStringLiteral("locked")].toBool());
    EXPECT_TRUE(scott[QStringLiteral("expired")].toBool());
    const QString verifier = scott[QStringLiteral("verifier")].toString();
    EXPECT_EQ(verifier, VerifierWithSaltOf("puma", verifier));
}

TEST_F(RunTest, ADatabaseErrorReachesTheErrorDialogModally) {
    const QString before = Account("SCOTT")[QStringLiteral("verifier")].toString();
    Open();
    const std::vector<Seen> seen = ChangeScottsPassword("wrong", "lion");

    ASSERT_EQ(seen.size(), 1u);
    const Seen& error = seen[0];
    EXPECT_EQ(error.objectName, QStringLiteral("CTWKErrorCodeWindow"));
    EXPECT_TRUE(error.text.startsWith(QStringLiteral("ORA-01017"))) << error.text.toStdString();
    EXPECT_EQ(error.modality, Qt::ApplicationModal);
    EXPECT_EQ(Account("SCOTT")[QStringLiteral("verifier")].toString(), before);
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(RunTest, ContextMenuEndsWithTheAboutItemAfterASeparator) {
    Open();
    const QList<QAction*> actions = dialog().actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(actions.last()->text(), QStringLiteral("&About Keyturn..."));

    // Right-clicking the dialog shows these very items.
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                shown << action->text();
            }
            menu->close();
        }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(370, 10),
                            dialog().mapToGlobal(QPoint(370, 10)));
    QApplication::sendEvent(&dialog(), &click);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("&About Keyturn..."));

    ModalAnswerer answerer(&dialog());
    actions.last()->trigger();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].objectName, QStringLiteral("CAboutDlg"));
    EXPECT_TRUE(answerer.seen()[0].ownedByOwner);
    EXPECT_TRUE(dialog().isVisible());
}

}  // namespace
