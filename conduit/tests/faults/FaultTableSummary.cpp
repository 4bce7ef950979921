/*
 * Keeps two plain counters for the whole process and reads them in the teardown GoogleTest runs
 * after the tests, so whatever the tests add while running is in the printed totals.
 */
#include "FaultTableSummary.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace faulttable {
namespace {

size_t scenarios = 0;
size_t lost = 0;

class Summary : public testing::Environment {
public:
    void TearDown() override {
        std::printf("fault table: %zu scenarios, %zu lost\n", scenarios, lost);
        std::fflush(stdout);
        EXPECT_EQ(lost, 0u) << "the rows above name what was lost";
    }
};

// Registered before main runs the tests.
testing::Environment* const summary = testing::AddGlobalTestEnvironment(new Summary);

} // namespace

void CountScenario() {
    ++scenarios;
}

void CountLost(size_t things) {
    lost += things;
}

} // namespace faulttable
