#include "drawn_frames.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Farther from the background than the faint fill some styles give a frame's
// inside, nearer than the light half of an etched line.
constexpr int kInkContrast = 10;

struct Pixels {
    QImage image;
    QRgb background = 0;

    bool Inked(int x, int y) const {
        const QRgb pixel = image.pixel(x, y);
        return std::max({std::abs(qRed(pixel) - qRed(background)),
                         std::abs(qGreen(pixel) - qGreen(background)),
                         std::abs(qBlue(pixel) - qBlue(background))}) > kInkContrast;
    }
};

// A group box as its pixels show it, in device pixels of its own image.
struct DrawnGroup {
    Pixels pixels;
    qreal ratio = 1;
    std::vector<int> rows;     // drawn across the box: the frame's top and bottom lines
    std::vector<int> columns;  // drawn down the box: the frame's sides
    QRect title;               // the title's ink

    bool Framed() const { return !rows.empty() && columns.size() >= 2; }
    // The first row and the rows that follow it without a gap.
    std::vector<int> TopLine() const {
        std::vector<int> top;
        for (const int row : rows) {
            if (!top.empty() && row != top.back() + 1) {
                break;
            }
            top.push_back(row);
        }
        return top;
    }
};

// Whether nine tenths of the pixels `at` gives for `from` to `to` are inked.
template <typename At>
bool MostlyInked(const Pixels& pixels, int from, int to, At at) {
    int inked = 0;
    for (int i = from; i < to; ++i) {
        const QPoint point = at(i);
        inked += pixels.Inked(point.x(), point.y()) ? 1 : 0;
    }
    return inked * 10 >= (to - from) * 9;
}

// A line is a row drawn across the box's right part, where no title reaches,
// or a column drawn down the box's lower half.
DrawnGroup Read(QGroupBox& group) {
    DrawnGroup drawn;
    drawn.pixels = {group.grab().toImage(), group.palette().color(QPalette::Window).rgb()};
    drawn.ratio = group.devicePixelRatioF();
    const Pixels& pixels = drawn.pixels;
    const int width = pixels.image.width();
    const int height = pixels.image.height();

    const int clearLeft = width * 6 / 10;
    for (int y = 0; y < height; ++y) {
        if (MostlyInked(pixels, clearLeft, width * 95 / 100, [y](int x) { return QPoint(x, y); })) {
            drawn.rows.push_back(y);
        }
    }
    for (int x = 0; x < width; ++x) {
        if (MostlyInked(pixels, height / 2, height * 95 / 100,
                        [x](int y) { return QPoint(x, y); })) {
            drawn.columns.push_back(x);
        }
    }
    // The title's ink: in the upper half, off the frame's lines and clear of
    // the rounding of its corner.
    const int cornerClear = static_cast<int>(5 * drawn.ratio);
    for (int y = 0; y < height / 2; ++y) {
        if (std::find(drawn.rows.begin(), drawn.rows.end(), y) != drawn.rows.end()) {
            continue;
        }
        for (int x = cornerClear; x < clearLeft; ++x) {
            if (pixels.Inked(x, y)) {
                drawn.title |= QRect(x, y, 1, 1);
            }
        }
    }
    return drawn;
}

// Whether the application's own style frames a group box of this title and size.
bool StyleFrames(const QGroupBox& group) {
    QGroupBox plain(group.title());
    plain.setFont(group.font());
    plain.resize(group.size());
    return Read(plain).Framed();
}

// A rectangle of device pixels of `group`'s image in the dialog's coordinates.
QRectF InDialog(const QGroupBox& group, const QRect& pixels, qreal ratio) {
    return QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio)
        .translated(group.pos());
}

QString Name(const QGroupBox& group) {
    return QStringLiteral("\"%1\"").arg(group.title());
}

void CheckLines(const QGroupBox& group, const DrawnGroup& drawn, QStringList& faults) {
    const QString name = Name(group);
    const qreal ratio = drawn.ratio;
    const QSize size = drawn.pixels.image.size();
    if (!drawn.Framed()) {
        faults << QStringLiteral("%1: no frame drawn").arg(name);
        return;
    }
    const auto logical = [ratio](int pixel) { return QString::number(pixel / ratio); };
    const QRect& title = drawn.title;
    const std::vector<int> line = drawn.TopLine();
    if (line.front() < title.top() || line.back() > title.bottom()) {
        faults << QStringLiteral("%1: the top line's rows %2-%3 lie outside the title's rows %4-%5")
                      .arg(name, logical(line.front()), logical(line.back()), logical(title.top()),
                           logical(title.bottom()));
    }
    const Pixels& pixels = drawn.pixels;
    const int top = drawn.rows.front();
    if (pixels.Inked(title.left() - 1, top) || pixels.Inked(title.right() + 1, top)) {
        faults << QStringLiteral("%1: the top line runs into the title").arg(name);
    }
    const int slack = static_cast<int>(2 * ratio);
    if (drawn.columns.front() > slack || drawn.columns.back() < size.width() - 1 - slack ||
        drawn.rows.back() < size.height() - 1 - slack) {
        faults << QStringLiteral("%1: the frame's sides or bottom leave the group's rectangle")
                      .arg(name);
    }
}

}  // namespace

QStringList FrameFaults(const QWidget& dialog, const QRect& shown) {
    QStringList faults;
    const QList<QWidget*> items = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* item : items) {
        auto* group = qobject_cast<QGroupBox*>(item);
        if (group == nullptr || !group->isVisibleTo(&dialog) || !shown.contains(group->pos())) {
            continue;
        }
        const DrawnGroup drawn = Read(*group);
        const qreal ratio = drawn.ratio;
        if (drawn.title.isEmpty()) {
            faults << QStringLiteral("%1: no title drawn").arg(Name(*group));
            continue;
        }
        std::vector<std::pair<QString, QRectF>> drawnParts{
            {QStringLiteral("title"), InDialog(*group, drawn.title, ratio)}};
        if (StyleFrames(*group)) {
            CheckLines(*group, drawn, faults);
            const QSize size = drawn.pixels.image.size();
            for (const int row : drawn.rows) {
                drawnParts.emplace_back(QStringLiteral("frame"),
                                        InDialog(*group, QRect(0, row, size.width(), 1), ratio));
            }
            for (const int column : drawn.columns) {
                drawnParts.emplace_back(
                    QStringLiteral("frame"),
                    InDialog(*group, QRect(column, 0, 1, size.height()), ratio));
            }
        }
        // Touching counts: an item must keep a pixel clear of every line.
        for (const QWidget* other : items) {
            if (qobject_cast<const QGroupBox*>(other) != nullptr || !other->isVisibleTo(&dialog) ||
                !other->geometry().intersects(shown)) {
                continue;
            }
            const QRectF around = QRectF(other->geometry()).adjusted(-1, -1, 1, 1);
            for (const auto& [part, rect] : drawnParts) {
                if (around.intersects(rect)) {
                    faults << QStringLiteral("%1 touches the %2 of %3")
                                  .arg(other->objectName(), part, Name(*group));
                    break;
                }
            }
        }
    }
    return faults;
}

ScopedApplicationStyle::ScopedApplicationStyle(const QString& name)
    : saved_(QApplication::style()->name()) {
    QApplication::setStyle(name);
}

ScopedApplicationStyle::~ScopedApplicationStyle() {
    QApplication::setStyle(saved_);
}
