#include "network/bonjour/BonjourServicePublisher.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(BonjourServicePublisherTest, LongNamesAreCutToSixtyThreeBytesAtACharacterBoundary) {
    EXPECT_EQ(BonjourServicePublisher::validServiceName("Studio"), "Studio");
    const std::string exact(63, 'a');
    EXPECT_EQ(BonjourServicePublisher::validServiceName(exact), exact);
    EXPECT_EQ(BonjourServicePublisher::validServiceName(exact + "b"), exact);
    // 62 letters and a two-byte "ž" would end in the middle of the letter: it goes whole.
    EXPECT_EQ(BonjourServicePublisher::validServiceName(std::string(62, 'a') + "žluť"), std::string(62, 'a'));
}

} // namespace
} // namespace cadenzio
