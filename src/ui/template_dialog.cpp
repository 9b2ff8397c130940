#include "ui/template_dialog.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "ui/group_box_style.h"
#include "ui/platform/gtk_shell_modal.h"
#include "ui/platform/own_title_bar.h"

namespace ui {

namespace {

constexpr int kIconSize = 32;
constexpr const char* kRoleProperty = "keyturnAccessibleRole";

// The forms were drawn for an 8-point font at 96 dots per inch, narrower than
// the usual desktop fonts; a condensed face keeps each label within the room
// the form gives it, where the system has one.
constexpr int kFormFontPixels = 11;

// Clickable statics handle their clicks in their mouse handlers (or in an event
// filter of their dialog), so the press action goes through those as well.
void Click(QWidget& widget) {
    const QPointF centre = QRectF(widget.rect()).center();
    const QPointF global = widget.mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

// Qt presents every label as static text; these ones are links or buttons.
class AccessibleClickableStatic : public QAccessibleWidget {
public:
    AccessibleClickableStatic(QLabel* label, QAccessible::Role role)
        : QAccessibleWidget(label, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = role() == QAccessible::Link;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (widget()->isEnabled()) {
            Click(*widget());
        }
    }
};

QAccessibleInterface* ClickableStaticFactory(const QString& /*className*/, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label == nullptr) {
        return nullptr;
    }
    const QVariant role = label->property(kRoleProperty);
    return role.isValid()
               ? new AccessibleClickableStatic(label, static_cast<QAccessible::Role>(role.toInt()))
               : nullptr;
}

// Single-line statics take at least the width of their text; a dialog that
// would cut one off grows to hold it, with the margin its form keeps on the left.
void WidenToTexts(QDialog& dialog) {
    const QList<QWidget*> items = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int margin = dialog.width();
    for (const QWidget* item : items) {
        margin = std::min(margin, item->x());
    }
    int right = 0;
    for (QWidget* item : items) {
        auto* label = qobject_cast<QLabel*>(item);
        if (label != nullptr && !label->text().isEmpty() && !label->wordWrap()) {
            label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
        }
        right = std::max(right, item->geometry().right() + 1);
    }
    if (right > dialog.width()) {
        dialog.resize(right + margin, dialog.height());
    }
}

}  // namespace

void UseFormFont(QWidget& dialog) {
    QFont font = dialog.font();
    font.setPixelSize(kFormFontPixels);
    font.setStretch(QFont::SemiCondensed);
    dialog.setFont(font);
}

void FixTemplateDialog(QDialog& dialog) {
    WidenToTexts(dialog);
    PutGroupTitlesOnFrames(dialog);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setFixedSize(dialog.size());
    PutTitleBarInsideWhereQtDrawsOne(dialog);
    MarkModalForGtkShell(dialog);
}

void ShowTemplateIcon(QLabel& label, const QIcon& icon) {
    label.setPixmap(icon.pixmap(QSize(kIconSize, kIconSize), label.devicePixelRatioF()));
    label.resize(kIconSize, kIconSize);
}

void LabelField(QLabel& label, QWidget& field) {
    label.setBuddy(&field);
    field.setAccessibleName(label.text());
}

void SetLabelText(QLabel& label, const QString& text) {
    label.setText(text);
    if (QWidget* field = label.buddy()) {
        field->setAccessibleName(text);
    }
}

void AnnounceClickableStatic(QLabel& label, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(&ClickableStaticFactory);
        return true;
    }();
    (void)installed;
    label.setProperty(kRoleProperty, static_cast<int>(role));
    // Setting a text makes Qt build and keep the plain interface; it is dropped
    // so that the next query builds this one.
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(&label);
    if (current != nullptr && current->role() != role) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    }
}

}  // namespace ui
