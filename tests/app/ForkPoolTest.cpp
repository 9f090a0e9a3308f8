// Tasks shared among forked workers come back in task order, and a task that
// ends its process loses only its own result.
#include <unistd.h>
#include <gtest/gtest.h>

#include <string>

#include "app/ForkPool.h"

TEST(ForkPoolTest, ResultsComeBackInTaskOrderForAnyNumberOfWorkers) {
    for (const int jobs : {1, 2, 3, 8, 40}) {
        const auto results = ForkPool::run(17, jobs, [](int i) {
            // Later tasks finish first, so arrival order differs from task order.
            usleep(static_cast<useconds_t>((17 - i) * 200));
            return "task " + std::to_string(i) + " in " + (i % 2 ? "odd" : "even");
        });
        ASSERT_EQ(results.size(), 17u);
        for (int i = 0; i < 17; ++i) {
            ASSERT_TRUE(results[static_cast<size_t>(i)]) << "jobs " << jobs << ", task " << i;
            EXPECT_EQ(*results[static_cast<size_t>(i)], "task " + std::to_string(i) + " in " + (i % 2 ? "odd" : "even"));
        }
    }
}

TEST(ForkPoolTest, ATaskThatEndsItsProcessLosesOnlyItsOwnResult) {
    // Task 2 dies in worker 0 of 2, which also holds tasks 4, 6 and 8.
    const auto results = ForkPool::run(9, 2, [](int i) {
        if (i == 2) _exit(3);
        return std::string(static_cast<size_t>(i) * 40000, 'x');  // more than a pipe holds at once
    });
    ASSERT_EQ(results.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        if (i == 2) {
            EXPECT_FALSE(results[2]);
            continue;
        }
        ASSERT_TRUE(results[static_cast<size_t>(i)]) << "task " << i;
        EXPECT_EQ(results[static_cast<size_t>(i)]->size(), static_cast<size_t>(i) * 40000);
    }
}

TEST(ForkPoolTest, NoTasksGiveNoResults) { EXPECT_TRUE(ForkPool::run(0, 4, [](int) { return std::string("x"); }).empty()); }
