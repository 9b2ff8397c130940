// The alias search at the bounds a hostile or merely huge set of tnsnames.ora
// files pushes it to. Each case writes its files into a temporary folder, then
// reads them in a child process of its own, so that the peak memory shown is
// that of the reading alone.

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "aliases/alias_files.h"

namespace {

namespace fs = std::filesystem;

// The peak resident memory of this process so far, in MiB.
double PeakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// A folder under the temporary one whose path is about `length` characters.
fs::path LongFolder(const fs::path& base, std::size_t length) {
    fs::path folder = base;
    while (folder.string().size() + 1 < length) {
        const std::size_t left = length - folder.string().size() - 1;
        folder /= std::string(std::min<std::size_t>(left, 200), 'd');
    }
    fs::create_directories(folder);
    return folder;
}

// About `size` bytes of short names, a hundred to an entry: the most aliases
// a byte can hold.
void WriteManyNames(const fs::path& file, std::size_t size, const std::string& prefix) {
    std::ofstream out(file, std::ios::binary);
    std::size_t written = 0;
    for (std::size_t n = 0; written < size;) {
        std::string line;
        for (int i = 0; i < 100; ++i, ++n) {
            line += (i == 0 ? "" : ",") + prefix + std::to_string(n);
        }
        line += "=(X=1)\n";
        out << line;
        written += line.size();
    }
}

// About `size` bytes of entries as real files hold them.
void WriteRealEntries(const fs::path& file, std::size_t size) {
    std::ofstream out(file, std::ios::binary);
    std::size_t written = 0;
    for (std::size_t n = 0; written < size; ++n) {
        const std::string name = "SALES_" + std::to_string(n) + ".EXAMPLE.COM";
        const std::string entry =
            name + " =\n  (DESCRIPTION =\n    (ADDRESS = (PROTOCOL = TCP)(HOST = db" +
            std::to_string(n % 997) + ".example.com)(PORT = 1521))\n    (CONNECT_DATA =\n" +
            "      (SERVER = DEDICATED)\n      (SERVICE_NAME = sales" + std::to_string(n) +
            ".example.com)))\n\n";
        out << entry;
        written += entry.size();
    }
}

// Reads the files in a child and prints one line of what it took.
void Measure(const char* name, const std::vector<std::string>& files) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const auto start = std::chrono::steady_clock::now();
        const aliases::AliasList found = aliases::ReadAliasFiles(files);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::printf("%-34s %5zu files %9zu aliases %3zu skipped %9.1f ms %8.1f MiB peak\n", name,
                    files.size(), found.aliases.size(), found.skipped.size(), took.count(),
                    PeakMemoryMiB());
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "alias-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path base = pattern;
    constexpr std::size_t kMiB = std::size_t{1024} * 1024;
    std::printf("caps: %zu MiB a file, %zu MiB in all, %zu aliases\n", aliases::kMaxFileSize / kMiB,
                aliases::kMaxTotalSize / kMiB, aliases::kMaxAliases);

    const fs::path deep = LongFolder(base / "long", 3913 - 13);
    std::vector<std::string> many;
    for (int i = 0; i < 63; ++i) {
        const fs::path file = deep / ("t" + std::to_string(i) + ".ora");
        WriteManyNames(file, 4 * kMiB, "F" + std::to_string(i) + "N");
        many.push_back(file.string());
    }
    std::printf("path length %zu\n", many.front().size());
    Measure("one 4 MiB file of names, long path", {many.front()});
    Measure("63 such files", many);

    std::vector<std::string> manyReal;
    for (int i = 0; i < 63; ++i) {
        const fs::path file = deep / ("r" + std::to_string(i) + ".ora");
        WriteRealEntries(file, 4 * kMiB);
        manyReal.push_back(file.string());
    }
    Measure("63 files of 4 MiB real entries", manyReal);

    const fs::path atCap = base / "real_at_cap.ora";
    WriteRealEntries(atCap, aliases::kMaxFileSize - 4096);
    Measure("real entries just under the cap", {atCap.string()});
    const fs::path names = base / "names_at_cap.ora";
    WriteManyNames(names, aliases::kMaxFileSize - 4096, "N");
    Measure("short names just under the cap", {names.string()});
    const fs::path small = base / "real_3_mib.ora";
    WriteRealEntries(small, 3 * kMiB);
    Measure("real entries, 3 MiB", {small.string()});

    fs::remove_all(base);
    return 0;
}
