#include "ui/group_box_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace ui {

namespace {

// The title starts this far in from the frame's side, clear of its corner,
// and the line stops this short of the title on either side.
constexpr int kTitleIndent = 8;
constexpr int kTitleGap = 2;

// Where a style draws a frame's top line within the rectangle it is given.
struct TopLine {
    int drop = 0;  // Fusion draws it a title's height below the top, others at the top
    int rows = 0;  // none where the style draws no frame
};

// Read off a narrow frame drawn aside, so that the style's own frame can be
// drawn with that line where this style puts it, and the title cut only the
// line and not the fill some styles give the frame's inside.
TopLine ReadTopLine(const QStyle& base, const QStyleOptionFrame& frame, const QWidget* widget) {
    constexpr int kProbeWidth = 32;
    QImage probe(kProbeWidth, frame.rect.height(), QImage::Format_ARGB32_Premultiplied);
    if (probe.isNull()) {
        return {};  // a group no taller than its title's upper half
    }
    probe.fill(Qt::transparent);
    QStyleOptionFrame aside(frame);
    aside.rect = probe.rect();
    {
        QPainter painter(&probe);
        base.drawPrimitive(QStyle::PE_FrameGroupBox, &aside, &painter, widget);
    }
    const auto pixel = [&probe](int y) { return probe.pixel(kProbeWidth / 2, y); };
    const QRgb inside = pixel(probe.height() / 2);
    int top = 0;
    while (top < probe.height() && qAlpha(pixel(top)) == 0) {
        ++top;
    }
    if (top == probe.height()) {
        return {};
    }
    int end = top;
    while (end < probe.height() && pixel(end) != inside) {
        ++end;
    }
    return {.drop = top, .rows = end - top};
}

// The application's style but for titled group boxes. A group box with a
// check box in its title is drawn as the style draws it.
class TitleOnFrameStyle : public QProxyStyle {
public:
    explicit TitleOnFrameStyle(const QString& applicationStyle)
        : QProxyStyle(QStyleFactory::create(applicationStyle)), madeFor_(applicationStyle) {}

    // One instance, owned by the application so that it outlives every group
    // box, and made anew for another application style.
    static TitleOnFrameStyle* Instance() {
        static QPointer<TitleOnFrameStyle> style;
        const QString current = QApplication::style()->name();
        if (style.isNull() || style->madeFor_ != current) {
            style = new TitleOnFrameStyle(current);
            style->setParent(QApplication::instance());
        }
        return style.data();
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const QStyleOptionGroupBox* group = TitledGroup(control, option);
        if (group == nullptr || (part != SC_GroupBoxLabel && part != SC_GroupBoxFrame)) {
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        QRect title =
            visualRect(group->direction, group->rect,
                       QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget));
        title.moveLeft(std::max(title.left(), group->rect.left() + kTitleIndent));
        title = visualRect(group->direction, group->rect, title);
        if (part == SC_GroupBoxLabel) {
            return title;
        }
        QRect frame = group->rect;
        frame.setTop(title.top() + title.height() / 2);
        return frame;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const QStyleOptionGroupBox* group = TitledGroup(control, option);
        if (group == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        if (group->subControls & SC_GroupBoxFrame) {
            QStyleOptionFrame frame;
            frame.QStyleOption::operator=(*group);
            frame.features = group->features;
            frame.lineWidth = group->lineWidth;
            frame.midLineWidth = group->midLineWidth;
            frame.rect = subControlRect(control, option, SC_GroupBoxFrame, widget);
            const int lineTop = frame.rect.top();
            const TopLine line = ReadTopLine(*baseStyle(), frame, widget);
            frame.rect.setTop(lineTop - line.drop);

            const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
            const QRect gap(QPoint(title.left() - kTitleGap, group->rect.top()),
                            QPoint(title.right() + kTitleGap, lineTop + line.rows - 1));
            painter->save();
            painter->setClipRegion(QRegion(group->rect) - QRegion(gap), Qt::IntersectClip);
            baseStyle()->drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
            painter->restore();
        }
        // The title as the style draws it, at the place this style gives it.
        QStyleOptionGroupBox title(*group);
        title.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &title, painter, widget);
    }

private:
    static const QStyleOptionGroupBox* TitledGroup(ComplexControl control,
                                                   const QStyleOptionComplex* option) {
        const auto* group = control == CC_GroupBox
                                ? qstyleoption_cast<const QStyleOptionGroupBox*>(option)
                                : nullptr;
        const bool plain = group != nullptr && !group->text.isEmpty() &&
                           !(group->subControls & SC_GroupBoxCheckBox);
        return plain ? group : nullptr;
    }

    QString madeFor_;
};

}  // namespace

void PutGroupTitlesOnFrames(QWidget& dialog) {
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        group->setStyle(TitleOnFrameStyle::Instance());
    }
}

}  // namespace ui
