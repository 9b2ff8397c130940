#include "product/link_addresses.h"

#include <cstdio>

#include "product/keyturn_config.h"

namespace product {

std::string ErrorPageAddress(std::int32_t errorNumber) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", static_cast<int>(errorNumber));
    return std::string(kSiteUrl) + "/supportredir.php?keyword=zent_error_code&errcode=" + number;
}

std::string HomePageAddress() {
    return kHomePageAddress;
}

std::string FeedbackMailAddress() {
    return std::string("mailto:") + kSupportMailbox +
           "?subject=ZENT: Product feedback&body=Type your message here";
}

}  // namespace product
