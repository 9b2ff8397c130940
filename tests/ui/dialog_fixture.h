#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <ostream>

#include "ui/zel_dialog.h"

// Lets failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A main dialog over a private copy of the stand-in's demo database, with a
// profile folder of its own.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Stored the way the program stores them: numbers as numbers.
    void Store(const char* entry, const QVariant& value);
    QVariant Stored(const char* entry) const;
    QString ProfilePath() const;

    // Constructs the dialog over the profile and shows it, which initialises it.
    CZelDlg& Open();
    CZelDlg& dialog() { return *dialog_; }
    // The part of the form the window shows in its mode: the simple window ends
    // below its buttons, and the administrator's group further down is what it
    // leaves out.
    QRect ShownArea() const;

    template <typename T = QWidget>
    T* Find(const char* name) const {
        T* widget = dialog_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    QLabel* Toggle() const { return Find<QLabel>("IDC_ADVANCED"); }
    QComboBox* PasswordType() const { return Find<QComboBox>("IDC_PASSWORD_TYPE"); }
    QString Focused() const;

    void ClickToggle();
    // To advanced or simple mode with the toggle, unless the dialog is in it.
    void SwitchMode(bool advanced);
    // What the user does with the password-type drop-down.
    void ChoosePasswordType(int index);

    // One account of the stand-in's state file as it is now.
    QJsonObject Account(const char* name, const char* alias = "DEMO") const;
    // The stand-in's verifier of `password` with the salt of `verifier`.
    static QString VerifierWithSaltOf(const char* password, const QString& verifier);

protected:
    QTemporaryDir folder_;
    std::unique_ptr<desktop::SettingsStore> settings_;
    std::unique_ptr<CZelDlg> dialog_;
};
