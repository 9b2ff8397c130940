#include "ui/link_addresses.h"

#include <gtest/gtest.h>

#include "ui/keyturn_config.h"

using namespace keyturn::links;

namespace {

const QString kSite = QString::fromUtf8(keyturn::config::kSiteUrl);

TEST(ErrorPageAddress, FormatsTheNumberAsPrintfZeroPaddedToFive) {
    const struct {
        std::int32_t number;
        const char* errcode;
    } rows[] = {
        {1017, "01017"},    {942, "00942"}, {12345, "12345"},   {0, "00000"},
        {123456, "123456"}, {-1, "-0001"},  {-12345, "-12345"}, {INT32_MIN, "-2147483648"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ErrorPageAddress(row.number),
                  kSite + "/supportredir.php?keyword=zent_error_code&errcode=" + row.errcode)
            << row.number;
    }
}

TEST(LinkAddresses, HomePageAndFeedbackMailStandAsWritten) {
    EXPECT_EQ(HomePageAddress(), kSite + "/url.php?keyword=zent_home");
    EXPECT_EQ(FeedbackMailAddress(),
              QStringLiteral("mailto:") + QString::fromUtf8(keyturn::config::kSupportMailbox) +
                  "?subject=ZENT: Product feedback&body=Type your message here");
    EXPECT_FALSE(kSite.endsWith(u'/'));
}

}  // namespace
