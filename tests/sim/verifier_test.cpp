// ocisim_make_verifier, which every fixture's accounts are built with.

#include <gtest/gtest.h>

#include "ocisim.h"

namespace {

const unsigned char kSalt[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(Verifier, IsSha1OfPasswordAndSaltThenTheSalt) {
    char out[63];
    ASSERT_EQ(ocisim_make_verifier("tiger", kSalt, out, sizeof out), 0);
    // SHA-1("tiger" 00 01 .. 09), worked out apart from this code.
    EXPECT_STREQ(out, "S:15597ABE90E7A4FF4E897831AD7EAB681374006A00010203040506070809");
}

TEST(Verifier, RefusesWhatCannotHoldIt) {
    char out[63];
    EXPECT_EQ(ocisim_make_verifier("tiger", kSalt, out, 62), -1);
    EXPECT_EQ(ocisim_make_verifier(nullptr, kSalt, out, sizeof out), -1);
    EXPECT_EQ(ocisim_make_verifier("tiger", nullptr, out, sizeof out), -1);
    EXPECT_EQ(ocisim_make_verifier("tiger", kSalt, nullptr, sizeof out), -1);
}

}  // namespace
