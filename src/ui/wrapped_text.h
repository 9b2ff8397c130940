#pragma once

#include <QString>
#include <vector>

class QFontMetricsF;

namespace ui {

// A text wrapped to a width with line separators of its own, so that file
// names, paths and the lists of them stay whole: a line ends only after a
// space or a comma, or where the text itself breaks it. A word wider than the
// line stands on a line of its own. Qt's own wrapping would also end lines
// after a slash, a hyphen or a dot before a digit ("libclntsh.so." | "18.1").
class WrappedText {
public:
    WrappedText() = default;
    WrappedText(const QString& text, const QFontMetricsF& metrics, qreal width);

    // The text with its separators, to be shown.
    const QString& Shown() const { return shown_; }
    // The widest line's width, rounded up.
    int Width() const { return width_; }
    // The part of the text that `length` characters of the shown one show from `start`.
    QString TextOf(qsizetype start, qsizetype length) const;

private:
    qsizetype TextIndex(qsizetype shownIndex) const;

    QString text_;
    QString shown_;
    std::vector<qsizetype> added_;  // where each separator lies in shown_, in order
    int width_ = 0;
};

}  // namespace ui
