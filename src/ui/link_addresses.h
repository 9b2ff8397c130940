#pragma once

#include <QString>
#include <cstdint>

// The addresses the dialogs link to, all under the build's site and mailbox.
namespace keyturn::links {

// The explanation page of one Oracle error; the number is formatted as printf's
// "%05d" does, so -1 gives "-0001" and 123456 stays whole.
QString ErrorPageAddress(std::int32_t errorNumber);
QString HomePageAddress();
// Subject and body stand unescaped, spaces and colon included.
QString FeedbackMailAddress();

}  // namespace keyturn::links
