#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <functional>

#include "desktop/link_opener.h"

// A label that behaves as a link: link, hover and visited colours, underlined
// while the mouse is over it, a hand cursor, the target as its tooltip, and a
// click that opens the target with the desktop's handler. Assistive technology
// sees a link named by its text and described by its target.
//
// The label is attached when it is first shown, after the form has given it its
// text and geometry: from then on the target and text fill each other in and the
// label is sized to its text. A target set before then is only stored.
class CHyperLink : public QLabel {
    Q_OBJECT

public:
    explicit CHyperLink(QWidget* parent = nullptr);
    ~CHyperLink() override;

    // The values are the ones the link control has always taken; nothing asks for
    // a link that is never underlined.
    enum class Underline : int {
        Always = 1,
        WhileHovering = -1,
    };

    void SetLinkTarget(const QString& target);
    void SetUnderlineMode(Underline mode);
    void SetVisitedState(bool visited);
    desktop::OpenResult OpenLinkTarget(const QString& target);
    void ReportOpenFailure(desktop::OpenResult result);
    void FitToText();

    const QString& LinkTarget() const { return target_; }
    bool IsHovering() const { return hovering_; }
    bool IsVisited() const { return visited_; }

    // What the link asks of the desktop, replaceable so that tests can steer it.
    struct Hooks {
        std::function<bool(const QString& target)> openWithDesktop;
        std::function<void()> beep;
    };
    static Hooks& PlatformHooks();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Attach();
    void Click();
    QColor TextColour() const;

    const QColor linkColour_{0, 0, 238};
    const QColor visitedColour_{85, 26, 139};
    const QColor hoverColour_{255, 0, 0};
    bool hovering_ = false;
    bool visited_ = false;
    Underline underlineMode_ = Underline::WhileHovering;
    QString target_;
    QFont underlinedFont_;
    QFont plainFont_;
    bool attached_ = false;
    QBasicTimer hoverTimer_;
};
