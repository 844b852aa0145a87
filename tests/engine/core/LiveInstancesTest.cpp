#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LiveInstances.h"

namespace engine {
namespace {

struct Service {
    Service() { LiveInstances<Service>::MakeCurrent(*this); }
    ~Service() { LiveInstances<Service>::Remove(*this); }
};

TEST(LiveInstancesTest, TheNewestLiveInstanceIsCurrentWhateverOrderTheyGoIn) {
    EXPECT_EQ(LiveInstances<Service>::Current(), nullptr);
    auto first = std::make_unique<Service>();
    auto second = std::make_unique<Service>();
    auto third = std::make_unique<Service>();
    EXPECT_EQ(LiveInstances<Service>::Current(), third.get());

    second.reset();  // not the current one: nothing changes
    EXPECT_EQ(LiveInstances<Service>::Current(), third.get());
    third.reset();  // the one before it that still lives takes over, not the destroyed second
    EXPECT_EQ(LiveInstances<Service>::Current(), first.get());

    auto fourth = std::make_unique<Service>();
    LiveInstances<Service>::MakeCurrent(*first);  // moves to the top, not joined twice
    EXPECT_EQ(LiveInstances<Service>::Current(), first.get());
    first.reset();
    EXPECT_EQ(LiveInstances<Service>::Current(), fourth.get());
    EXPECT_TRUE(LiveInstances<Service>::IsLive(*fourth));
    fourth.reset();
    EXPECT_EQ(LiveInstances<Service>::Current(), nullptr);
}

}  // namespace
}  // namespace engine
