#include "ui/alias_completer.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QThread>
#include <QTimer>
#include <memory>

#include "aliases/alias_search.h"
#include "db/oci_loader.h"

namespace ui {

void AliasCompleter::Attach(QLineEdit* edit) {
    new AliasCompleter(edit);
}

AliasCompleter::AliasCompleter(QLineEdit* edit) : QObject(edit), edit_(edit) {
    edit_->window()->installEventFilter(this);
}

void AliasCompleter::Offer(const QStringList& names) {
    // Made only once there is something to suggest: where the files name no
    // alias, the completer and its views are never loaded at all.
    auto* completer = new QCompleter(new QStringListModel(names, this), this);
    completer->setObjectName(QStringLiteral("AliasCompleter"));
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    // The names arrive sorted as this completer compares them, so it finds a
    // prefix's rows by binary search instead of testing every name.
    completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    list_ = new QListView;
    // A window of its own, which takes no font from the field.
    list_->setFont(edit_->font());
    // Every row is one line of the same font: measuring one instead of every
    // match keeps a keystroke quick with hundreds of thousands of aliases.
    list_->setUniformItemSizes(true);
    completer->setPopup(list_);
    // Installed after the completer's own filter, so it sees the keys first.
    list_->installEventFilter(this);
    edit_->setCompleter(completer);
}

bool AliasCompleter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_->window() && event->type() == QEvent::Paint) {
        // The frame being painted is on the screen by the time the event
        // loop runs again.
        edit_->window()->removeEventFilter(this);
        QTimer::singleShot(0, this, &AliasCompleter::Load);
        return false;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        return PassOnEnter(event);
    }
    return false;
}

bool AliasCompleter::PassOnEnter(QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        list_->currentIndex().isValid()) {
        return false;
    }
    list_->hide();
    QKeyEvent passed(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
    QCoreApplication::sendEvent(edit_, &passed);
    return true;
}

AliasCompleter::Source& AliasCompleter::AliasSource() {
    static Source source = [] { return aliases::KnownAliases(db::OracleClientFile()); };
    return source;
}

void AliasCompleter::Load() {
    // The thread owns itself: nobody waits for it, so a read that hangs
    // holds up neither the dialog's close nor the program's end. The result
    // is handed over through `names`, which both sides keep alive.
    auto names = std::make_shared<QStringList>();
    QThread* reader = QThread::create([names, source = AliasSource()] {
        for (const aliases::Alias& alias : source().aliases) {
            names->append(
                QString::fromUtf8(alias.name.data(), static_cast<qsizetype>(alias.name.size())));
        }
        names->sort(Qt::CaseInsensitive);
    });
    connect(reader, &QThread::finished, this, [this, names] { Show(*names); });
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start(QThread::LowPriority);
}

void AliasCompleter::Show(const QStringList& names) {
    if (!names.isEmpty()) {
        Offer(names);
    }
    emit Read();
}

}  // namespace ui
