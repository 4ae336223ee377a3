// Drains the autorelease pool after the last test, so objects made outside a director frame
// are released before the leak check.
#include <gtest/gtest.h>

#include "engine/core/ref.h"

namespace {

class DrainPool : public ::testing::Environment {
  public:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};

const auto* const kDrainPool = ::testing::AddGlobalTestEnvironment(new DrainPool);

}  // namespace
