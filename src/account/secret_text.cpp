#include "account/secret_text.h"

#include <string.h>

#include <algorithm>

namespace account {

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

void AppendSecret(std::string& text, std::string_view piece) {
    if (piece.size() > text.capacity() - text.size()) {
        std::string grown;
        grown.reserve(std::max(text.size() + piece.size(), 2 * text.capacity()));
        grown.append(text);
        WipeText(text);
        // Only the wiped buffer goes to `grown`, to be freed with it.
        text.swap(grown);
    }
    text.append(piece);
}

ScopedWipe::~ScopedWipe() {
    if (text_ != nullptr) {
        WipeText(*text_);
    } else {
        WipeBytes(data_, size_);
    }
}

}  // namespace account
