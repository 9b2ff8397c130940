#include "alias_test_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace aliases::testing {

NamesAndFiles NamesAndFilesOf(const AliasList& list) {
    NamesAndFiles found;
    for (const Alias& alias : list.aliases) {
        found.emplace_back(alias.name, *alias.file);
    }
    return found;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "aliases-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a folder from " << pattern;
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& relative, std::string_view text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    EXPECT_TRUE(out.good()) << file;
    return file.string();
}

}  // namespace aliases::testing
