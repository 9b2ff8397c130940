#include "terminal/fleet/database_jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <stdexcept>
#include <thread>

#include "base/secret_text.h"

namespace terminal {
namespace {

using Clock = std::chrono::steady_clock;

// How long a child that was asked to end may take before it is killed.
constexpr auto kGraceBeforeKill = std::chrono::seconds(2);
// How long the run waits at its end for children that were killed to be reaped.
constexpr auto kReapingTime = std::chrono::seconds(2);

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Set by the handlers, read by the loop; the pipe wakes its poll.
volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gStopCount = 0;
volatile sig_atomic_t gWakeFd = -1;

void Wake() {
    const int saved = errno;
    if (gWakeFd >= 0) {
        (void)!::write(gWakeFd, "!", 1);
    }
    errno = saved;
}

extern "C" void NoteStop(int signal) {
    if (gStopSignal == 0) {
        gStopSignal = signal;
    }
    gStopCount = gStopCount + 1;
    Wake();
}

extern "C" void NoteChildEnded(int) {
    Wake();
}

// The run's handlers of the stop signals and of SIGCHLD, and the pipe they wake the loop
// through; the process's own handlers are back once it goes.
class SignalWatch {
public:
    SignalWatch() {
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw std::runtime_error(std::string("no pipe for the run: ") + std::strerror(errno));
        }
        gStopSignal = 0;
        gStopCount = 0;
        gWakeFd = wake_[1];
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
            Install(kStopSignals[i], NoteStop, previous_[i]);
        }
        Install(SIGCHLD, NoteChildEnded, previousChild_);
    }
    ~SignalWatch() {
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
            (void)::sigaction(kStopSignals[i], &previous_[i], nullptr);
        }
        (void)::sigaction(SIGCHLD, &previousChild_, nullptr);
        gWakeFd = -1;
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    int Fd() const { return wake_[0]; }
    void Drain() const {
        char bytes[64];
        while (::read(wake_[0], bytes, sizeof bytes) > 0) {
        }
    }
    // In a child: what the parent's run set up is none of its business.
    void LeaveInChild() const {
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
            (void)::sigaction(kStopSignals[i], &previous_[i], nullptr);
        }
        (void)::signal(SIGCHLD, SIG_DFL);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

private:
    static void Install(int signal, void (*handler)(int), struct sigaction& previous) {
        (void)::sigaction(signal, nullptr, &previous);
        // A stop signal the process was started to ignore, as nohup does, stays ignored.
        if (signal != SIGCHLD && previous.sa_handler == SIG_IGN) {
            return;
        }
        struct sigaction ours {};
        ours.sa_handler = handler;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART | (signal == SIGCHLD ? SA_NOCLDSTOP : 0);
        (void)::sigaction(signal, &ours, nullptr);
    }

    int wake_[2] = {-1, -1};
    struct sigaction previous_[std::size(kStopSignals)] = {};
    struct sigaction previousChild_ = {};
};

struct Running {
    pid_t pid = -1;
    int channel = -1;
    Clock::time_point deadline;
    // When a child asked to end is killed; max while it was not asked.
    Clock::time_point killAt = Clock::time_point::max();
    bool exited = false;
    int status = 0;
    JobMessageReader reader;
    JobEnd end;
};

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) {
        return std::string("its process was ended by signal ") + std::to_string(WTERMSIG(status)) +
               " (" + ::strsignal(WTERMSIG(status)) + ")";
    }
    return "its process exited with status " + std::to_string(WEXITSTATUS(status));
}

void KillGroup(const Running& job, int signal) {
    // The group is the child's and whatever it started; the child itself, should it not
    // have made the group yet.
    (void)::kill(-job.pid, signal);
    (void)::kill(job.pid, signal);
}

void CloseChannel(Running& job) {
    if (job.channel >= 0) {
        ::close(job.channel);
        job.channel = -1;
    }
}

// Reads what is there without waiting; closes the channel at its end or once what was
// sent is no protocol, and then ends the child's group.
void ReadAvailable(Running& job) {
    char buffer[16 * 1024];
    while (job.channel >= 0) {
        const ssize_t got = ::read(job.channel, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return;  // nothing more for now
        }
        if (got == 0) {
            CloseChannel(job);
            return;
        }
        if (!job.reader.Take(std::string_view(buffer, static_cast<std::size_t>(got)))) {
            job.end.failure = job.reader.Fault();
            KillGroup(job, SIGKILL);
            CloseChannel(job);
        }
    }
}

void Reap(Running& job) {
    if (job.exited) {
        return;
    }
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(job.pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == job.pid) {
        job.exited = true;
        job.status = status;
    }
}

bool IsMainThread() {
    return ::syscall(SYS_gettid) == ::getpid();
}

// Whether a failure to make a pipe or a process is one that passes once other children
// have ended.
bool ForNow(int error) {
    return error == EMFILE || error == ENFILE || error == EAGAIN || error == ENOMEM;
}

class Jobs {
public:
    Jobs(const std::vector<std::string>& aliases, const ParallelOptions& options,
         const JobBody& body, const JobCallbacks& callbacks)
        : aliases_(aliases), options_(options), body_(body), callbacks_(callbacks) {}

    int Run() {
        if (!IsMainThread()) {
            // The death signal that ends a child with its parent follows the thread that
            // forked it, and ends the child when that thread does.
            throw std::logic_error("databases are run from the main thread only");
        }
        const SignalWatch watch;
        watch_ = &watch;
        while (!stopping_ ? next_ < aliases_.size() || !running_.empty() : !running_.empty()) {
            StartWhatFits();
            Wait();
            TakeSignals();
            Tend();
        }
        for (; next_ < aliases_.size(); ++next_) {
            JobEnd end;
            end.alias = aliases_[next_];
            end.started = false;
            Finish(end);
        }
        ReapTheKilled();
        return gStopSignal;
    }

private:
    void Finish(const JobEnd& end) {
        ++done_;
        callbacks_.finished(end);
        Progress();
    }

    void Progress() {
        if (callbacks_.progress) {
            callbacks_.progress({done_, running_.size(), aliases_.size()});
        }
    }

    void StartWhatFits() {
        const std::size_t jobs = static_cast<std::size_t>(std::max(1, options_.jobs));
        while (!stopping_ && running_.size() < jobs && next_ < aliases_.size()) {
            if (!Start(aliases_[next_])) {
                return;  // no room until a running child ends
            }
            ++next_;
        }
    }

    // False when the system has no room for the child now, but will once one has ended.
    bool Start(const std::string& alias) {
        Running job;
        job.end.alias = alias;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return Unstartable(job, errno, "no pipe for its process: ");
        }
        callbacks_.started(alias);
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            RunChild(alias, ends[1], parent);
        }
        const int forkError = errno;
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            return Unstartable(job, forkError, "no process could be started: ");
        }
        // Also here, so that a kill of the group cannot come before the child made it.
        (void)::setpgid(pid, pid);
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        job.pid = pid;
        job.channel = ends[0];
        job.deadline = Clock::now() + std::chrono::seconds(options_.timeoutSeconds);
        running_.push_back(std::move(job));
        Progress();
        return true;
    }

    bool Unstartable(Running& job, int error, const char* what) {
        if (ForNow(error) && !running_.empty()) {
            return false;
        }
        job.end.failure = what + std::string(std::strerror(error));
        Finish(job.end);
        return true;
    }

    [[noreturn]] void RunChild(const std::string& alias, int channel, pid_t parent) {
        // Its own group, so that a timeout ends whatever the client library started too,
        // and the terminal's Ctrl+C reaches the parent alone, which ends it in order.
        (void)::setpgid(0, 0);
        (void)::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(1);  // the parent died before the death signal was asked for
        }
        watch_->LeaveInChild();
        base::LockPagesAgain();
        for (const Running& other : running_) {
            ::close(other.channel);
        }
        // A parent that went away must not kill us with SIGPIPE mid-change; the write fails.
        (void)::signal(SIGPIPE, SIG_IGN);
        ParentChannel toParent(channel);
        body_(alias, toParent);
        // No destructors, no atexit handlers, no flush of buffers copied from the parent.
        ::_exit(0);
    }

    void Wait() {
        if (running_.empty()) {
            return;
        }
        std::vector<pollfd> watched{{watch_->Fd(), POLLIN, 0}};
        Clock::time_point soonest = Clock::time_point::max();
        for (const Running& job : running_) {
            if (job.channel >= 0) {
                watched.push_back({job.channel, POLLIN, 0});
            }
            soonest = std::min({soonest, job.deadline, job.killAt});
        }
        int wait = -1;
        if (soonest != Clock::time_point::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now());
            wait = static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
        }
        (void)::poll(watched.data(), watched.size(), wait);
        watch_->Drain();
    }

    void TakeSignals() {
        if (gStopSignal == 0) {
            return;
        }
        const bool again = gStopCount > 1;
        if (!stopping_ || (again && !killedAll_)) {
            const Clock::time_point now = Clock::now();
            for (Running& job : running_) {
                job.end.interrupted = true;
                KillGroup(job, again ? SIGKILL : SIGTERM);
                job.killAt = again ? now : std::min(job.killAt, now + kGraceBeforeKill);
            }
            killedAll_ = again;
        }
        stopping_ = true;
    }

    void Tend() {
        const Clock::time_point now = Clock::now();
        for (auto job = running_.begin(); job != running_.end();) {
            ReadAvailable(*job);
            Reap(*job);
            if (!job->exited) {
                job->end.timedOut = job->end.failure.empty() && now >= job->deadline;
                // At work, or with its channel closed, it has until its deadline to exit;
                // a child that sent what is no protocol was killed as it did.
                if (!job->end.timedOut && now < job->killAt && job->end.failure.empty()) {
                    ++job;
                    continue;
                }
                KillGroup(*job, SIGKILL);
            } else if (job->channel >= 0) {
                // Exited, but something it started holds the channel open.
                KillGroup(*job, SIGKILL);
            }
            ReadAvailable(*job);
            CloseChannel(*job);
            if (!job->exited) {
                killed_.push_back(job->pid);
            } else if (job->end.failure.empty() && !job->end.timedOut &&
                       (!WIFEXITED(job->status) || WEXITSTATUS(job->status) != 0)) {
                job->end.failure = HowItEnded(job->status);
            }
            job->end.messages = job->reader.Messages();
            const JobEnd end = std::move(job->end);
            job = running_.erase(job);
            Finish(end);
        }
    }

    // A killed child ends at once, unless it is stuck in the kernel: waited for a little,
    // and otherwise left for init once keyturn has gone.
    void ReapTheKilled() {
        const Clock::time_point until = Clock::now() + kReapingTime;
        while (!killed_.empty() && Clock::now() < until) {
            killed_.remove_if([](pid_t pid) {
                int status = 0;
                return ::waitpid(pid, &status, WNOHANG) != 0;
            });
            if (!killed_.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }

    const std::vector<std::string>& aliases_;
    const ParallelOptions& options_;
    const JobBody& body_;
    const JobCallbacks& callbacks_;
    const SignalWatch* watch_ = nullptr;
    std::list<Running> running_;
    std::list<pid_t> killed_;
    std::size_t next_ = 0;
    std::size_t done_ = 0;
    bool stopping_ = false;
    bool killedAll_ = false;
};

}  // namespace

int RunDatabaseJobs(const std::vector<std::string>& aliases, const ParallelOptions& options,
                    const JobBody& body, const JobCallbacks& callbacks) {
    return Jobs(aliases, options, body, callbacks).Run();
}

}  // namespace terminal
