#include "base/secret_text.h"

#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

namespace base {

void WipeBytes(void* data, std::size_t size) noexcept {
    if (size != 0) {
        explicit_bzero(data, size);
    }
}

void WipeText(std::string& text) noexcept {
    // Growing to the capacity never reallocates, and makes every byte of the
    // buffer one the string may write.
    text.resize(text.capacity());
    WipeBytes(text.data(), text.size());
    text.clear();
}

namespace {

struct LockedRange {
    char* firstPage = nullptr;
    std::size_t length = 0;
};

// The ranges this process has locked, for a child to lock again: far more than a run
// locks, and past them a range is locked all the same, only not again in a child.
constexpr std::size_t kRememberedRanges = 1024;
std::array<LockedRange, kRememberedRanges> gLocked;
std::size_t gLockedCount = 0;
std::atomic_flag gLockedBusy = ATOMIC_FLAG_INIT;

void Remember(char* firstPage, std::size_t length) noexcept {
    while (gLockedBusy.test_and_set(std::memory_order_acquire)) {
    }
    const auto known = std::find_if(
        gLocked.begin(), gLocked.begin() + gLockedCount, [&](const LockedRange& range) {
            return range.firstPage == firstPage && range.length >= length;
        });
    if (known == gLocked.begin() + gLockedCount && gLockedCount < gLocked.size()) {
        gLocked[gLockedCount++] = {firstPage, length};
    }
    gLockedBusy.clear(std::memory_order_release);
}

void LockRange(char* firstPage, std::size_t length) noexcept {
#ifdef SYS_mlock
    // Not through mlock(), which the sanitizers' run-time library makes do nothing.
    (void)syscall(SYS_mlock, firstPage, length);
#else
    (void)mlock(firstPage, length);
#endif
#ifdef MADV_DONTDUMP
    (void)madvise(firstPage, length, MADV_DONTDUMP);
#endif
}

}  // namespace

void LockPages(const void* data, std::size_t size) noexcept {
    if (size == 0) {
        return;
    }
    static const auto kPageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t intoFirstPage = start % kPageSize;
    char* const firstPage = static_cast<char*>(const_cast<void*>(data)) - intoFirstPage;
    const std::size_t length = (intoFirstPage + size + kPageSize - 1) / kPageSize * kPageSize;
    LockRange(firstPage, length);
    Remember(firstPage, length);
}

void LockPagesAgain() noexcept {
    // Pages since given back to the system are refused, and stay so.
    for (std::size_t i = 0; i < gLockedCount; ++i) {
        LockRange(gLocked[i].firstPage, gLocked[i].length);
    }
}

void LockPages(const std::string& text) noexcept {
    LockPages(text.data(), text.capacity() + 1);
}

void AppendSecret(std::string& text, std::string_view piece) {
    if (piece.size() > text.capacity() - text.size()) {
        std::string grown;
        grown.reserve(std::max(text.size() + piece.size(), 2 * text.capacity()));
        LockPages(grown);
        grown.append(text);
        WipeText(text);
        // Only the wiped buffer goes to `grown`, to be freed with it.
        text.swap(grown);
    } else if (text.empty()) {
        // A buffer new to this secret; once locked, it stays so until the text grows.
        LockPages(text);
    }
    text.append(piece);
}

void AssignSecret(std::string& text, std::string_view secret) {
    WipeText(text);
    AppendSecret(text, secret);
}

ScopedWipe::~ScopedWipe() {
    if (text_ != nullptr) {
        WipeText(*text_);
    } else {
        WipeBytes(data_, size_);
    }
}

}  // namespace base
