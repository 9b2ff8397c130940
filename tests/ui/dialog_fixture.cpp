#include "dialog_fixture.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>
#include <cstdlib>
#include <optional>

#include "desktop/ini_text.h"

void DialogTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    // Nothing the dialog does may reach the profile of the user running the tests.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.filePath(QStringLiteral("config"))));

    const QString state = folder_.filePath(QStringLiteral("state.json"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DEMO_STATE), state));
    QFile::setPermissions(state, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    setenv("OCISIM_STATE", QFile::encodeName(state).constData(), 1);
}

void DialogTest::TearDown() {
    dialog_.reset();
}

// Through the profile's bytes rather than a QSettings on the file: QSettings
// keeps what it read of a file for the whole process and trusts it while the
// file's size and time look unchanged, which a save by the dialog within the same
// millisecond can leave them.
void DialogTest::Store(const char* entry, const QVariant& value) {
    QDir().mkpath(QFileInfo(ProfilePath()).path());
    QFile file(ProfilePath());
    const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    const std::optional<QByteArray> after = desktop::IniWithText(
        before, QLatin1String("Settings"), QLatin1String(entry), value.toString());
    ASSERT_TRUE(after);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(*after), after->size());
}

QVariant DialogTest::Stored(const char* entry) const {
    QFile file(ProfilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const std::optional<QString> text =
        desktop::IniText(file.readAll(), QLatin1String("Settings"), QLatin1String(entry));
    return text ? QVariant(*text) : QVariant();
}

QString DialogTest::ProfilePath() const {
    return folder_.filePath(QStringLiteral("config/Tarnwick/zel.conf"));
}

CZelDlg& DialogTest::Open() {
    settings_ = std::make_unique<desktop::SettingsStore>(ProfilePath());
    dialog_ = std::make_unique<CZelDlg>(*settings_);
    dialog_->show();
    return *dialog_;
}

QRect DialogTest::ShownArea() const {
    QRect shown = dialog_->rect();
    if (!dialog_->IsAdvanced()) {
        shown.setBottom(Find("IDCANCEL")->geometry().bottom());
    }
    return shown;
}

QString DialogTest::Focused() const {
    QWidget* focus = dialog_->focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

void DialogTest::ClickToggle() {
    QTest::mouseClick(Toggle(), Qt::LeftButton, {}, QPoint(5, 5));
}

void DialogTest::SwitchMode(bool advanced) {
    if (dialog_->IsAdvanced() != advanced) {
        ClickToggle();
    }
}

void DialogTest::ChoosePasswordType(int index) {
    QComboBox* combo = PasswordType();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

QJsonObject DialogTest::Account(const char* name, const char* alias) const {
    QFile file(folder_.filePath(QStringLiteral("state.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    return state[QStringLiteral("databases")][QString::fromLatin1(alias)]
                [QStringLiteral("accounts")][QString::fromLatin1(name)]
                    .toObject();
}

QString DialogTest::VerifierWithSaltOf(const char* password, const QString& verifier) {
    using MakeVerifier = int (*)(const char*, const unsigned char*, char*, unsigned);
    void* library = dlopen(OCISIM_LIBRARY, RTLD_NOW);
    EXPECT_NE(library, nullptr);
    auto make = reinterpret_cast<MakeVerifier>(dlsym(library, "ocisim_make_verifier"));
    EXPECT_NE(make, nullptr);
    const QByteArray salt = QByteArray::fromHex(verifier.right(20).toLatin1());
    char out[64] = {};
    EXPECT_EQ(
        make(password, reinterpret_cast<const unsigned char*>(salt.constData()), out, sizeof out),
        0);
    dlclose(library);
    return QString::fromLatin1(out);
}
