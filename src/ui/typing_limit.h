#pragma once

#include <QObject>

class QLineEdit;

namespace ui {

// Limits what the user can put into a line edit to `limit` characters, the
// way an edit control's text limit does: typed text that does not fit is
// refused, pasted text is cut to what fits. Text the program sets is never
// cut, so a longer remembered value stays whole. Drops are not accepted.
class TypingLimit : public QObject {
public:
    // Installs itself on the edit and lives as long as it.
    static void Apply(QLineEdit* edit, int limit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypingLimit(QLineEdit* edit, int limit);

    // Characters that can still go in, replacing the selection.
    int Room() const;
    void InsertWhatFits(const QString& text);
    bool ShowContextMenu(const QPoint& globalPos);

    QLineEdit* edit_;
    int limit_;
    bool forwarding_ = false;
};

}  // namespace ui
