#include "product/link_addresses.h"

#include <gtest/gtest.h>

#include "product/keyturn_config.h"

using namespace product;

namespace {

const std::string kSite = kSiteUrl;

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
              std::string("mailto:") + kSupportMailbox +
                  "?subject=ZENT: Product feedback&body=Type your message here");
    EXPECT_NE(kSite.back(), '/');
}

}  // namespace
