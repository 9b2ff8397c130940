#include "shown_probe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

void PrintWallClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("shown %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL +
                                    static_cast<long long>(now.tv_nsec));
    std::fflush(stdout);
}

void PrintResidentMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            std::printf("resident %lld\n", std::stoll(line.substr(6)));
        }
    }
    std::fflush(stdout);
}

class FirstFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!seen_ && event->type() == QEvent::Paint && widget != nullptr && widget->isWindow()) {
            seen_ = true;
            // The window's own paint event comes first; its children are
            // painted and the frame flushed before the event loop turns
            // again, which is when a zero timer fires.
            QTimer::singleShot(0, [] {
                PrintWallClock();
                // What the program holds while it waits for the user, once
                // whatever it put off until after the first frame is done.
                QTimer::singleShot(1000, [] {
                    PrintResidentMemory();
                    QCoreApplication::exit(0);
                });
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace

void ReportFirstFrameAndQuit() {
    qApp->installEventFilter(new FirstFrame(qApp));
}
