#include "shown_probe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!reported_ && event->type() == QEvent::Paint && widget != nullptr &&
            widget->isWindow()) {
            reported_ = true;
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("shown %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL +
                                            static_cast<long long>(now.tv_nsec));
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool reported_ = false;
};

}  // namespace

void ReportFirstPaintAndQuit() {
    qApp->installEventFilter(new FirstPaint);
}
