#include "ui/link_addresses.h"

#include <cstdio>

#include "ui/keyturn_config.h"

namespace keyturn::links {

QString ErrorPageAddress(std::int32_t errorNumber) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", static_cast<int>(errorNumber));
    return QString::fromUtf8(config::kSiteUrl) +
           QStringLiteral("/supportredir.php?keyword=zent_error_code&errcode=") +
           QString::fromLatin1(number);
}

QString HomePageAddress() {
    return QString::fromUtf8(config::kHomePageAddress);
}

QString FeedbackMailAddress() {
    return QStringLiteral("mailto:") + QString::fromUtf8(config::kSupportMailbox) +
           QStringLiteral("?subject=ZENT: Product feedback&body=Type your message here");
}

}  // namespace keyturn::links
