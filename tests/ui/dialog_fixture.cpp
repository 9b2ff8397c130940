#include "dialog_fixture.h"

#include <dlfcn.h>

#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QTest>
#include <cstdlib>

void DialogTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    // QSettings keeps the folder it found first; it is told of each new one.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.filePath(QStringLiteral("config"))));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       folder_.filePath(QStringLiteral("config")));

    const QString state = folder_.filePath(QStringLiteral("state.json"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DEMO_STATE), state));
    QFile::setPermissions(state, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    setenv("OCISIM_STATE", QFile::encodeName(state).constData(), 1);
}

void DialogTest::TearDown() {
    dialog_.reset();
}

void DialogTest::Store(const char* entry, const QVariant& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tarnwick"),
                       QStringLiteral("zel"));
    settings.setValue(QStringLiteral("Settings/") + QString::fromLatin1(entry), value);
}

QVariant DialogTest::Stored(const char* entry) const {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("Tarnwick"), QStringLiteral("zel"));
    return settings.value(QStringLiteral("Settings/") + QString::fromLatin1(entry));
}

QString DialogTest::ProfilePath() const {
    return folder_.filePath(QStringLiteral("config/Tarnwick/zel.conf"));
}

CZelDlg& DialogTest::Open() {
    dialog_ = std::make_unique<CZelDlg>();
    dialog_->show();
    return *dialog_;
}

QString DialogTest::Focused() const {
    QWidget* focus = dialog_->focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

void DialogTest::ClickToggle() {
    QTest::mouseClick(Toggle(), Qt::LeftButton, {}, QPoint(5, 5));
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
