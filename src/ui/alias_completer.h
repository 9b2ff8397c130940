#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

#include "aliases/alias_files.h"

class QLineEdit;
class QListView;

namespace ui {

// Suggests the connect aliases of the tnsnames.ora files as the user types
// into a field: those that start with what he typed, in any case. Nothing
// goes into the field unless he chooses it, and the field stays free text.
// The files are read once the window has drawn its first frame, on a thread
// of their own, so that a slow or hung network file system never holds up
// the start, the typing or the close.
class AliasCompleter : public QObject {
    Q_OBJECT

public:
    // Where the aliases come from: the tnsnames.ora files. A test may put a
    // source of its own in its place; it is called on the reading thread.
    using Source = std::function<aliases::AliasList()>;
    static Source& AliasSource();

    // Installs itself on the field and lives as long as it.
    static void Attach(QLineEdit* edit);

signals:
    // The files have been read, and what they name is offered.
    void Read();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AliasCompleter(QLineEdit* edit);

    // Starts the reading; the suggestions arrive when it ends, unless the
    // field is gone by then.
    void Load();
    void Show(const QStringList& names);
    void Offer(const QStringList& names);
    // Enter with no suggestion picked closes the list and goes on to the
    // field, where it runs the dialog's default button as it always has.
    bool PassOnEnter(QEvent* event);

    QLineEdit* edit_;
    // The completer's, once there is one.
    QListView* list_ = nullptr;
};

}  // namespace ui
