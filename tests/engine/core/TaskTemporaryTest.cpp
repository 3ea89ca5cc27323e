// A resource-owning temporary made inside a co_await operand must be destroyed exactly once.
// Some compilers get this wrong (see engine/core/Task.h); this program shows whether the one that
// built it does. The forbidden form is written here on purpose and marked for the source check
// (scripts/check-co-await).

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

class Host : public Component {};

// Counts its copies, so a second destruction of the same one shows as more ends than starts.
struct Probe {
    static inline int made = 0;
    static inline int ended = 0;
    Probe() { ++made; }
    Probe(const Probe&) { ++made; }
    Probe(Probe&&) noexcept { ++made; }
    Probe& operator=(const Probe&) = default;
    ~Probe() { ++ended; }
};

TEST(TaskTemporaryTest, ALambdaCapturingByCopyInsideTheAwaitIsDestroyedOnce) {
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ <= 12
    // Measured: GCC 12 ends the capture once more than it made it, and frees the shared value
    // under its last owner. The supported compiler is clang; scripts/check-co-await keeps the form out.
    GTEST_SKIP() << "GCC " << __GNUC__ << " destroys this temporary twice";
#endif
    Probe::made = Probe::ended = 0;
    auto owner = std::make_shared<int>(7);
    int polls = 0;
    {
        World world;
        Host& host = world.CreateObject("host").AddComponent<Host>();
        TaskHandle task = host.StartTask([](std::shared_ptr<int> shared, int& count) -> Task<> {
            Probe probe;
            co_await WaitUntil([shared, probe, &count] {  // co_await temporary on purpose
                return ++count >= 2 && *shared == 7;
            });
        }(owner, polls));
        for (int i = 0; i < 4; ++i) world.Tick();
        EXPECT_TRUE(task.IsFinished());
    }
    EXPECT_EQ(Probe::made, Probe::ended);
    // A second release of the captured copy would have freed the value under its last owner.
    EXPECT_EQ(owner.use_count(), 1);
    EXPECT_EQ(*owner, 7);
}

}  // namespace
}  // namespace engine
