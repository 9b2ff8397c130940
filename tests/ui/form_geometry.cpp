#include "form_geometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <algorithm>

namespace {

QString Name(const QWidget& widget) {
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

// The room an item gives its text, or an empty rectangle for items without one.
QRect TextRoom(const QWidget& widget, const QString& text) {
    QStyleOptionButton option;
    option.initFrom(&widget);
    option.text = text;
    const QStyle& style = *widget.style();
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        QStyleOptionGroupBox box;
        box.initFrom(group);
        box.text = text;
        box.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            style.subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, group);
        // The style sizes the title's rectangle to the text; it must stay in the box.
        return label.intersected(group->rect());
    }
    if (qobject_cast<const QPushButton*>(&widget) != nullptr) {
        return style.subElementRect(QStyle::SE_PushButtonContents, &option, &widget);
    }
    if (qobject_cast<const QRadioButton*>(&widget) != nullptr) {
        return style.subElementRect(QStyle::SE_RadioButtonContents, &option, &widget);
    }
    if (qobject_cast<const QCheckBox*>(&widget) != nullptr) {
        return style.subElementRect(QStyle::SE_CheckBoxContents, &option, &widget);
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        QStyleOptionComboBox box;
        box.initFrom(combo);
        return style.subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, combo);
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const int margin = label->margin();
        return label->contentsRect().adjusted(margin, margin, -margin, -margin);
    }
    return {};
}

QStringList Texts(const QWidget& widget) {
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        return {group->title()};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return {button->text()};
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return {label->text()};
    }
    QStringList texts;
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
    }
    return texts;
}

void CheckTextFits(const QWidget& widget, QStringList& faults) {
    const QFontMetrics metrics = widget.fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(&widget);
        label != nullptr && !label->pixmap().isNull()) {
        const QSize icon = label->pixmap().deviceIndependentSize().toSize();
        if (icon.width() > label->contentsRect().width() ||
            icon.height() > label->contentsRect().height()) {
            faults << QStringLiteral("%1: icon cut off").arg(Name(widget));
        }
        return;
    }
    for (const QString& text : Texts(widget)) {
        if (text.isEmpty()) {
            continue;
        }
        const QRect room = TextRoom(widget, text);
        const auto* label = qobject_cast<const QLabel*>(&widget);
        QSize needed(metrics.horizontalAdvance(text), metrics.height());
        if (label != nullptr && label->wordWrap()) {
            needed = metrics
                         .boundingRect(
                             room, static_cast<int>(label->alignment()) | Qt::TextWordWrap, text)
                         .size();
        }
        if (needed.width() > room.width() || needed.height() > room.height()) {
            faults << QStringLiteral("%1: \"%2\" needs %3 x %4 and has %5 x %6")
                          .arg(Name(widget), text)
                          .arg(needed.width())
                          .arg(needed.height())
                          .arg(room.width())
                          .arg(room.height());
        }
    }
}

}  // namespace

QStringList LayoutFaults(const QWidget& dialog, const QRect& shown) {
    const QRect area = shown.intersected(dialog.rect());
    QStringList faults;
    std::vector<const QWidget*> items;
    for (const QWidget* item : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!item->isVisibleTo(&dialog) || !item->geometry().intersects(area)) {
            continue;
        }
        if (!area.contains(item->geometry())) {
            faults << QStringLiteral("%1: passes the dialog's edge").arg(Name(*item));
        }
        CheckTextFits(*item, faults);
        if (qobject_cast<const QGroupBox*>(item) == nullptr) {
            items.push_back(item);
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (items[i]->geometry().intersects(items[j]->geometry())) {
                faults << QStringLiteral("%1 overlaps %2").arg(Name(*items[i]), Name(*items[j]));
            }
        }
    }
    return faults;
}
