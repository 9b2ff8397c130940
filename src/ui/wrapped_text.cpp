#include "ui/wrapped_text.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Whether a line may end just before text[at].
bool MayBreakBefore(const QString& text, qsizetype at) {
    const QChar before = text[at - 1];
    return !text[at].isSpace() && (before.isSpace() || before == u',');
}

// Spaces at a line's end take no room.
qreal LineWidth(const QFontMetricsF& metrics, const QString& text, qsizetype start, qsizetype end) {
    while (end > start && text[end - 1].isSpace()) {
        --end;
    }
    return metrics.horizontalAdvance(text.mid(start, end - start));
}

}  // namespace

WrappedText::WrappedText(const QString& text, const QFontMetricsF& metrics, qreal width)
    : text_(text) {
    std::vector<qsizetype> breaks;
    qreal widest = 0;
    qsizetype start = 0;  // of the line being filled
    qsizetype fits = 0;   // the last place where it may end and still fits
    for (qsizetype at = 1; at <= text.size(); ++at) {
        const bool paragraphEnd = at == text.size() || text[at] == u'\n';
        if (at == start || (!paragraphEnd && !MayBreakBefore(text, at))) {
            continue;
        }
        if (LineWidth(metrics, text, start, at) > width) {
            if (fits > start) {
                widest = std::max(widest, LineWidth(metrics, text, start, fits));
                breaks.push_back(fits);
                start = fits;
            }
            if (!paragraphEnd && LineWidth(metrics, text, start, at) > width) {
                widest = std::max(widest, LineWidth(metrics, text, start, at));
                breaks.push_back(at);
                start = at;
            }
        }
        fits = at;
        if (paragraphEnd) {
            widest = std::max(widest, LineWidth(metrics, text, start, at));
            start = at + 1;
            fits = start;
        }
    }
    width_ = static_cast<int>(std::ceil(widest));

    shown_.reserve(text.size() + static_cast<qsizetype>(breaks.size()));
    qsizetype copied = 0;
    for (const qsizetype at : breaks) {
        shown_ += QStringView(text).mid(copied, at - copied);
        added_.push_back(shown_.size());
        shown_ += QChar::LineSeparator;
        copied = at;
    }
    shown_ += QStringView(text).mid(copied);
}

QString WrappedText::TextOf(qsizetype start, qsizetype length) const {
    const qsizetype from = TextIndex(start);
    return text_.mid(from, TextIndex(start + length) - from);
}

qsizetype WrappedText::TextIndex(qsizetype shownIndex) const {
    const auto before = std::lower_bound(added_.begin(), added_.end(), shownIndex);
    return shownIndex - static_cast<qsizetype>(before - added_.begin());
}

}  // namespace ui
