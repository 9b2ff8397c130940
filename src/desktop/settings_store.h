#pragma once

#include <QString>

namespace desktop {

// The user's profile: the four values the dialog remembers, in the section
// [Settings] of one file in QSettings' ini format, kept per company and
// application name in ~/.config/<company>/<application>.conf (honouring
// XDG_CONFIG_HOME).
//
// Nothing here fails where a caller could see it, as the program has nothing
// to tell the user: a value that is absent or cannot be read as its kind reads
// as its default, and a profile that is not a regular file (a FIFO, a folder, a
// device, a dangling link) reads as empty. A write that cannot reach the file
// (one that is no regular file, may not be written, or whose lock another
// writer holds beyond a fraction of a second) is lost. A link to a regular file
// is read and written through and stays a link.
//
// Each read reads the file again, so a value changed outside while the program
// runs counts from then on; a read or write finds the file missing creates it
// empty, as the first start leaves it.
class SettingsStore {
public:
    explicit SettingsStore(QString file);

    // The file that holds the profile of company and application.
    static QString FileFor(const QString& company, const QString& application);
    const QString& File() const { return file_; }

    // "database": the connect alias last used; empty when none.
    QString Database() const;
    void SetDatabase(const QString& alias);

    // "dba_account": the administrator account last used; empty when none.
    QString DbaAccount() const;
    void SetDbaAccount(const QString& account);

    // "expand": whether the dialog was last closed in advanced mode, stored as
    // the number 1 (advanced) or 0; any other number, or none, is simple mode.
    bool Expanded() const;
    void SetExpanded(bool advanced);

    // "EnableAdvanced", set outside the program: the advanced mode is barred when
    // it is exactly "false" (any other text, in any case, is not).
    bool AdvancedBarred() const;

private:
    QString file_;
};

}  // namespace desktop
