// The Database field's suggestions at the most aliases the files may give:
// the time from a key to the suggestions drawn, for the first key and for
// each one after it, and the memory the names take in the completer. The real
// completer on a real field, offscreen; every step is timed up to the frame
// being painted, since laying out and drawing the list is where the time goes.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "aliases/alias_files.h"
#include "ui/alias_completer.h"

namespace {

constexpr double kKeystrokeGoalMs = 16;
constexpr double kFirstSuggestionsGoalMs = 50;

// The resident memory of this process now, in MiB.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// Names as a large site's files hold them: eight services, each with its
// numbered databases in a domain, so that a first letter matches an eighth.
aliases::AliasList ManyAliases() {
    static const char* const kServices[] = {"SALES",   "HR",        "FINANCE", "ORDERS",
                                            "BILLING", "WAREHOUSE", "PAYROLL", "CRM"};
    aliases::AliasList list;
    list.aliases.reserve(aliases::kMaxAliases);
    for (std::size_t n = 0; list.aliases.size() < aliases::kMaxAliases; ++n) {
        for (const char* service : kServices) {
            aliases::Alias alias;
            alias.name = std::string(service) + "_" + std::to_string(n) + ".EXAMPLE.COM";
            list.aliases.push_back(std::move(alias));
        }
    }
    list.aliases.resize(aliases::kMaxAliases);
    return list;
}

// Sends one key where the user's keys go (to the list while it is open) and
// returns how long until its answer has been painted, in milliseconds.
double Type(QLineEdit& field, char key) {
    QAbstractItemView* list = field.completer()->popup();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(list->isVisible() ? static_cast<QWidget*>(list) : &field, key);
    QCoreApplication::processEvents();
    if (list->isVisible()) {
        list->repaint();
    }
    field.repaint();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void Clear(QLineEdit& field) {
    field.completer()->popup()->hide();
    field.clear();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns that it grabs no keyboard each time the
    // list opens; only this program's own lines are the figures.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
            if (type != QtDebugMsg && type != QtWarningMsg) {
                std::fprintf(stderr, "%s\n", qPrintable(message));
            }
        });
    QApplication application(argc, argv);
    ui::AliasCompleter::AliasSource() = ManyAliases;

    QDialog window;
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 285, 23);
    window.resize(320, 60);
    const double before = ResidentMiB();
    ui::AliasCompleter::Attach(field);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) ||
        !QTest::qWaitFor([field] { return field->completer() != nullptr; }, 60000)) {
        std::fprintf(stderr, "the aliases were never offered\n");
        return 1;
    }
    const double names = ResidentMiB() - before;
    field->setFocus();
    QCoreApplication::processEvents();

    const std::string typed = "sales_12";
    constexpr int kRounds = 5;
    std::vector<double> first;
    std::vector<double> later;
    for (int round = 0; round < kRounds; ++round) {
        Clear(*field);
        first.push_back(Type(*field, typed[0]));
        for (std::size_t i = 1; i < typed.size(); ++i) {
            later.push_back(Type(*field, typed[i]));
        }
        later.push_back(Type(*field, '\b'));
    }
    std::sort(first.begin(), first.end());
    std::sort(later.begin(), later.end());
    const double firstMedian = first[first.size() / 2];
    const double laterMedian = later[later.size() / 2];
    const double laterWorst = later.back();

    std::printf("%d aliases, typing \"%s\" and one backspace, %d rounds\n",
                field->completer()->model()->rowCount(), typed.c_str(), kRounds);
    std::printf("first key to suggestions drawn   %8.1f ms median (goal <= %.0f ms): %s\n",
                firstMedian, kFirstSuggestionsGoalMs,
                firstMedian <= kFirstSuggestionsGoalMs ? "met" : "not met");
    std::printf(
        "each later key                   %8.1f ms median, %.1f ms worst (goal <= %.0f "
        "ms): %s\n",
        laterMedian, laterWorst, kKeystrokeGoalMs,
        laterWorst <= kKeystrokeGoalMs ? "met" : "not met");
    std::printf("memory the names take            %8.1f MiB\n", names);
    std::fflush(stdout);
    return 0;
}
