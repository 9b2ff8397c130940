#pragma once

#include <QPainterPath>
#include <QWidget>

class QLineEdit;

namespace ui {

// A balloon with a warning, its stem pointing up at a field: a tool-tip window
// over the field's dialog that takes no focus and lets clicks through to what
// lies under it. A screen reader reads it as an alert, title and text.
class CapsLockBalloon : public QWidget {
    Q_OBJECT

public:
    CapsLockBalloon(QWidget& dialog, const QString& title, const QString& text);

    // Shows the balloon below `field`, or moves it there.
    void ShowUnder(const QLineEdit& field);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPainterPath Outline() const;

    QWidget& dialog_;
};

}  // namespace ui
