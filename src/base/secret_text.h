#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Overwrites the bytes with zeros in a way the compiler keeps even though
// nothing reads them again.
void WipeBytes(void* data, std::size_t size) noexcept;

// Zeroes the string's whole buffer, its spare capacity and the small-string
// buffer inside the object included, and leaves it empty. The buffer itself is
// kept, so the string can be looked at afterwards.
void WipeText(std::string& text) noexcept;

// Keeps the memory pages that hold a secret's bytes out of swap and out of core dumps
// (mlock and, where there is one, MADV_DONTDUMP), as far as the system allows: past the
// limit on locked memory the pages stay as they were, and the secret is used all the
// same. The pages stay locked once the secret is gone, as other data may share them.
void LockPages(const void* data, std::size_t size) noexcept;
// The string's whole buffer, spare capacity included.
void LockPages(const std::string& text) noexcept;

// Locks again, in a process forked from the one that locked them, the pages LockPages
// locked: a child inherits the secrets' pages, but not their locks.
void LockPagesAgain() noexcept;

// Appends to a string that holds a secret, in a buffer whose pages are locked.
// std::string frees its old buffer as it is when it grows; this wipes it first.
void AppendSecret(std::string& text, std::string_view piece);

// Replaces the secret a string holds with another: the old bytes wiped, the new ones in
// a buffer whose pages are locked. Unlike assignment, which may leave them in a
// buffer it frees.
void AssignSecret(std::string& text, std::string_view secret);

// Wipes a string or a plain buffer when the scope ends, however it ends.
class ScopedWipe {
public:
    explicit ScopedWipe(std::string& text) noexcept : text_(&text) {}
    ScopedWipe(void* data, std::size_t size) noexcept : data_(data), size_(size) {}
    ~ScopedWipe();
    ScopedWipe(const ScopedWipe&) = delete;
    ScopedWipe& operator=(const ScopedWipe&) = delete;

private:
    std::string* text_ = nullptr;
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace base
