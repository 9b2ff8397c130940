#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// What is wrong with how a dialog's group boxes are drawn, read from their
// pixels, one line per fault; empty when each frame's top line runs within
// the rows of its title, the title interrupts that line, the frame's sides and
// bottom lie on the group's rectangle, and no other item of the dialog touches
// a frame line or a title. Group boxes whose top lies outside `shown` are passed
// over; so are the lines of a style that frames no group box of its own.
QStringList FrameFaults(const QWidget& dialog, const QRect& shown);

// The application drawn in another style for one scope, then in its own again.
class ScopedApplicationStyle {
public:
    explicit ScopedApplicationStyle(const QString& name);
    ~ScopedApplicationStyle();
    ScopedApplicationStyle(const ScopedApplicationStyle&) = delete;
    ScopedApplicationStyle& operator=(const ScopedApplicationStyle&) = delete;

private:
    QString saved_;
};
