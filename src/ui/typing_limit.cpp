#include "ui/typing_limit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <memory>

namespace ui {

namespace {

bool IsTypedText(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty() || key.modifiers().testAnyFlags(Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
    }
    for (const QChar c : text) {
        if (!c.isPrint()) {
            return false;
        }
    }
    return true;
}

// The line edit's own menu names its paste item only by its text, in the
// toolkit's translation, followed by a tab and the shortcut.
QAction* PasteAction(const QMenu& menu) {
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().section(QLatin1Char('\t'), 0, 0) == paste) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

void TypingLimit::Apply(QLineEdit* edit, int limit) {
    new TypingLimit(edit, limit);
}

TypingLimit::TypingLimit(QLineEdit* edit, int limit) : QObject(edit), edit_(edit), limit_(limit) {
    edit_->setAcceptDrops(false);
    edit_->installEventFilter(this);
}

int TypingLimit::Room() const {
    return limit_ - static_cast<int>(edit_->text().size() - edit_->selectedText().size());
}

void TypingLimit::InsertWhatFits(const QString& text) {
    const int room = Room();
    if (room > 0 && !text.isEmpty()) {
        edit_->insert(text.left(room));
    }
}

bool TypingLimit::ShowContextMenu(const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu(edit_->createStandardContextMenu());
    if (QAction* paste = PasteAction(*menu)) {
        paste->disconnect(edit_);
        connect(paste, &QAction::triggered, this, [this] {
            InsertWhatFits(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        });
    }
    menu->exec(globalPos);
    return true;
}

bool TypingLimit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || forwarding_ || edit_->isReadOnly()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                InsertWhatFits(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
                return true;
            }
            // Typed text goes in whole or not at all.
            return IsTypedText(*key) && key->text().size() > Room();
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            const int room = Room();
            if (input->commitString().size() <= room) {
                return false;
            }
            QInputMethodEvent cut(input->preeditString(), input->attributes());
            cut.setCommitString(input->commitString().left(room > 0 ? room : 0),
                                input->replacementStart(), input->replacementLength());
            forwarding_ = true;
            QCoreApplication::sendEvent(edit_, &cut);
            forwarding_ = false;
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The X11 selection is pasted with the middle button.
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection()) {
                return false;
            }
            edit_->deselect();
            InsertWhatFits(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::ContextMenu:
            return ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        default:
            return false;
    }
}

}  // namespace ui
