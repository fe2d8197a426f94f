#pragma once
// Facts of a program for the platform while a test runs; the neutral ones again afterwards.

#include <gtest/gtest.h>

#include "platform/files/ApplicationFacts.h"

namespace testing_support {

class ScopedApplicationFacts {
public:
    explicit ScopedApplicationFacts(const files::SApplicationFacts& facts)
    {
        EXPECT_EQ(files::SetApplicationFacts(facts), noErr);
    }
    ~ScopedApplicationFacts() { files::SetApplicationFacts(files::DefaultApplicationFacts()); }
    ScopedApplicationFacts(const ScopedApplicationFacts&) = delete;
    ScopedApplicationFacts& operator=(const ScopedApplicationFacts&) = delete;
};

}  // namespace testing_support
