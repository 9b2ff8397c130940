// Reading the aliases of a search's files: the order, the includes, the
// files that must never hold the reader up or lead it astray, and the bounds
// on what one search reads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alias_test_files.h"
#include "aliases/alias_files.h"

namespace aliases {
namespace {

using testing::NamesAndFiles;
using testing::NamesAndFilesOf;
using testing::TempFolder;

class AliasFilesTest : public ::testing::Test {
protected:
    // A file of `size` bytes that starts with one alias, the rest a comment
    // that takes no room on the disk.
    std::string WriteLarge(const std::string& relative, const std::string& alias,
                           std::size_t size) {
        const std::string file = folder_.Write(relative, alias + " = (X = 1)\n#");
        std::filesystem::resize_file(file, size);
        return file;
    }

    TempFolder folder_;
};

TEST_F(AliasFilesTest, AnAliasFoundAgainInAnyCaseCountsOnceAndTheFirstWins) {
    const std::string first = folder_.Write("first.ora", "DEMO = (X = 1)\nsales = (X = 2)\n");
    const std::string second = folder_.Write(
        "second.ora", "demo = (X = 3)\nSALES.EXAMPLE.COM = (X = 4)\nSales = (X = 5)\n");
    const AliasList found = ReadAliasFiles({first, second});
    EXPECT_EQ(NamesAndFilesOf(found),
              (NamesAndFiles{{"DEMO", first}, {"sales", first}, {"SALES.EXAMPLE.COM", second}}));
    EXPECT_TRUE(found.skipped.empty());
    // However long its path, a file's aliases hold it once between them.
    EXPECT_EQ(found.aliases[0].file.get(), found.aliases[1].file.get());
}

TEST_F(AliasFilesTest, PassesOverWhatIsNotARegularFileWithoutWaitingOrReporting) {
    std::filesystem::create_directories(folder_.path() / "folder.ora");
    const std::string fifo = folder_ / "fifo.ora";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = folder_.Write("good.ora", "GOOD = (X = 1)\n");
    // A FIFO with no writer would block a reader that opened it plainly.
    const AliasList found =
        ReadAliasFiles({folder_ / "missing.ora", folder_ / "folder.ora", fifo, good});
    EXPECT_EQ(NamesAndFilesOf(found), (NamesAndFiles{{"GOOD", good}}));
    EXPECT_TRUE(found.skipped.empty());
}

TEST_F(AliasFilesTest, ReadsIncludesWhereTheyStandRelativeToTheIncludingFile) {
    const std::string shared = folder_.Write("shared/common.ora", "COMMON = (X = 1)\n");
    const std::string sub = folder_.Write("admin/sub/more.ora", "MORE = (X = 1)\nTOP = (X = 2)\n");
    const std::string top = folder_.Write(
        "admin/tnsnames.ora", "TOP = (X = 1)\nIFILE = sub/more.ora\nIFILE = \"" + shared +
                                  "\"\nIFILE = nowhere.ora\nLAST = (X = 1)\n");
    EXPECT_EQ(NamesAndFilesOf(ReadAliasFiles({top})),
              (NamesAndFiles{{"TOP", top}, {"MORE", sub}, {"COMMON", shared}, {"LAST", top}}));
}

TEST_F(AliasFilesTest, ReadsEachFileOnceSoIncludeLoopsEnd) {
    const std::string a = folder_.Write("a.ora", "A = (X = 1)\nIFILE = b.ora\nIFILE = a.ora\n");
    const std::string b = folder_.Write("b.ora", "B = (X = 1)\nIFILE = ./a.ora\n");
    const AliasList found = ReadAliasFiles({a, b, a});
    EXPECT_EQ(NamesAndFilesOf(found), (NamesAndFiles{{"A", a}, {"B", b}}));
    EXPECT_TRUE(found.skipped.empty());
}

TEST_F(AliasFilesTest, BoundsTheIncludeDepthAndTheNumberOfFiles) {
    NamesAndFiles chain;
    std::string tooDeep;
    for (int i = 0; i <= kMaxIncludeDepth + 2; ++i) {
        const std::string name = "N" + std::to_string(i);
        const std::string file =
            folder_.Write("chain/" + name + ".ora",
                          name + " = (X = 1)\nIFILE = N" + std::to_string(i + 1) + ".ora\n");
        if (i <= kMaxIncludeDepth) {
            chain.emplace_back(name, file);
        } else if (tooDeep.empty()) {
            tooDeep = file;
        }
    }
    const AliasList deep = ReadAliasFiles({folder_ / "chain/N0.ora"});
    EXPECT_EQ(NamesAndFilesOf(deep), chain);
    EXPECT_EQ(deep.skipped, (std::vector<SkippedFile>{{tooDeep, SkipReason::TooDeep}}));

    std::vector<std::string> many;
    for (std::size_t i = 0; i <= kMaxFiles; ++i) {
        many.push_back(folder_.Write("many/" + std::to_string(i) + ".ora",
                                     "M" + std::to_string(i) + " = (X = 1)\n"));
    }
    const AliasList wide = ReadAliasFiles(many);
    EXPECT_EQ(wide.aliases.size(), kMaxFiles);
    EXPECT_EQ(wide.skipped, (std::vector<SkippedFile>{{many.back(), SkipReason::TooManyFiles}}));
}

TEST_F(AliasFilesTest, PassesOverAFileLargerThanTheCapAndSaysSo) {
    const std::string atCap = WriteLarge("at_cap.ora", "BIG", kMaxFileSize);
    const std::string overCap = WriteLarge("over_cap.ora", "OVER", kMaxFileSize + 1);
    const AliasList found = ReadAliasFiles({overCap, atCap});
    EXPECT_EQ(NamesAndFilesOf(found), (NamesAndFiles{{"BIG", atCap}}));
    EXPECT_EQ(found.skipped, (std::vector<SkippedFile>{{overCap, SkipReason::TooLarge}}));
}

// Memory and time stay bounded over many large files: what fits in the total
// is read, the rest named.
TEST_F(AliasFilesTest, BoundsWhatOneSearchReadsInAll) {
    const std::size_t size = kMaxTotalSize / 2 - 1024;
    const std::string first = WriteLarge("1.ora", "FIRST", size);
    const std::string second = WriteLarge("2.ora", "SECOND", size);
    const std::string third = WriteLarge("3.ora", "THIRD", size);
    const std::string small = folder_.Write("4.ora", "SMALL = (X = 1)\n");
    const AliasList found = ReadAliasFiles({first, second, third, small});
    EXPECT_EQ(NamesAndFilesOf(found),
              (NamesAndFiles{{"FIRST", first}, {"SECOND", second}, {"SMALL", small}}));
    EXPECT_EQ(found.skipped, (std::vector<SkippedFile>{{third, SkipReason::OverTotalSize}}));
}

TEST_F(AliasFilesTest, KeepsAtMostTheCapOfAliasesAndNamesTheFileWhereItStopped) {
    std::string text;
    for (std::size_t i = 0; i < kMaxAliases; ++i) {
        text += "A" + std::to_string(i) + "=(X=1)\n";
    }
    const std::string full = folder_.Write("full.ora", text);
    // An alias already kept is no loss; the first new one is.
    const std::string more =
        folder_.Write("more.ora", "a0 = (X = 1)\nNEW = (X = 1)\nIFILE = later.ora\n");
    const std::string later = folder_.Write("later.ora", "LATER = (X = 1)\n");
    const AliasList found = ReadAliasFiles({full, more, later});
    EXPECT_EQ(found.aliases.size(), kMaxAliases);
    EXPECT_EQ(found.aliases.back().name, "A" + std::to_string(kMaxAliases - 1));
    EXPECT_EQ(found.skipped, (std::vector<SkippedFile>{{more, SkipReason::TooManyAliases}}));
}

}  // namespace
}  // namespace aliases
