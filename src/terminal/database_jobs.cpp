#include "terminal/database_jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>

namespace terminal {
namespace {

using Clock = std::chrono::steady_clock;

struct Running {
    pid_t pid = -1;
    int channel = -1;
    Clock::time_point deadline;
    JobEnd end;
};

// Reads what is there; false once the child has closed its end.
bool ReadAvailable(Running& job) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(job.channel, buffer, sizeof buffer);
        if (got > 0) {
            job.end.sent.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0) {
            return false;
        }
        if (errno == EINTR) {
            continue;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) {
        return std::string("its process was ended by signal ") + std::to_string(WTERMSIG(status)) +
               " (" + ::strsignal(WTERMSIG(status)) + ")";
    }
    return "its process exited with status " + std::to_string(WEXITSTATUS(status));
}

void Reap(Running& job) {
    int status = 0;
    while (::waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
    }
    job.end.completed = !job.end.timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!job.end.completed && !job.end.timedOut) {
        job.end.failure = HowItEnded(status);
    }
}

[[noreturn]] void RunChild(const JobBody& body, const std::string& alias, int channel,
                           const std::list<Running>& others) {
    // The other children's channels are the parent's business.
    for (const Running& other : others) {
        ::close(other.channel);
    }
    // A parent that went away must not kill us with SIGPIPE mid-change; the write fails.
    ::signal(SIGPIPE, SIG_IGN);
    body(alias, channel);
    // No destructors, no atexit handlers, no flush of buffers copied from the parent.
    ::_exit(0);
}

}  // namespace

bool SendToParent(int channel, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(channel, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void RunDatabaseJobs(const std::vector<std::string>& aliases, const ParallelOptions& options,
                     const JobBody& body, const std::function<void(const std::string&)>& started,
                     const std::function<void(const JobEnd&)>& finished) {
    const auto timeout = std::chrono::seconds(options.timeoutSeconds);
    const std::size_t jobs = static_cast<std::size_t>(std::max(1, options.jobs));
    std::list<Running> running;
    std::size_t next = 0;
    while (next < aliases.size() || !running.empty()) {
        while (running.size() < jobs && next < aliases.size()) {
            Running job;
            job.end.alias = aliases[next++];
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0) {
                job.end.failure = std::string("no pipe for its process: ") + std::strerror(errno);
                finished(job.end);
                continue;
            }
            started(job.end.alias);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(ends[0]);
                RunChild(body, job.end.alias, ends[1], running);
            }
            ::close(ends[1]);
            if (pid < 0) {
                job.end.failure =
                    std::string("no process could be started: ") + std::strerror(errno);
                ::close(ends[0]);
                finished(job.end);
                continue;
            }
            ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
            job.pid = pid;
            job.channel = ends[0];
            job.deadline = Clock::now() + timeout;
            running.push_back(std::move(job));
        }

        std::vector<pollfd> watched;
        Clock::time_point soonest = Clock::time_point::max();
        for (const Running& job : running) {
            watched.push_back({job.channel, POLLIN, 0});
            soonest = std::min(soonest, job.deadline);
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now());
        const int ready = ::poll(watched.data(), watched.size(),
                                 static_cast<int>(std::max<long long>(0, wait.count())));
        if (ready < 0 && errno != EINTR) {
            break;  // cannot happen with valid descriptors; the children are ended below
        }

        const Clock::time_point now = Clock::now();
        std::size_t index = 0;
        for (auto job = running.begin(); job != running.end(); ++index) {
            const bool readable = ready > 0 && watched[index].revents != 0;
            bool open = !readable || ReadAvailable(*job);
            if (open && now >= job->deadline) {
                ::kill(job->pid, SIGKILL);
                job->end.timedOut = true;
                // Whatever it wrote before it was ended is still in the pipe.
                ::fcntl(job->channel, F_SETFL, ::fcntl(job->channel, F_GETFL) & ~O_NONBLOCK);
                ReadAvailable(*job);
                open = false;
            }
            if (open) {
                ++job;
                continue;
            }
            ::close(job->channel);
            Reap(*job);
            finished(job->end);
            job = running.erase(job);
        }
    }
    for (Running& job : running) {
        ::kill(job.pid, SIGKILL);
        ::close(job.channel);
        job.end.timedOut = true;
        Reap(job);
        finished(job.end);
    }
}

}  // namespace terminal
