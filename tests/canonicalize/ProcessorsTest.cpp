//===- tests/canonicalize/ProcessorsTest.cpp - Processors it may use ------===//
//
// --threads' default counts the processors the process may run on, not all
// the machine has: under an affinity mask of one processor (taskset -c 0),
// one.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/Processors.h"

#include "gtest/gtest.h"

#include <thread>

#ifdef __linux__
#include <sched.h>

namespace {

TEST(ProcessorsTest, CountsTheAffinityMaskNotTheMachine) {
  unsigned Counted = 0;
  // A thread of its own, whose mask is narrowed to its first processor.
  std::thread Narrow([&] {
    cpu_set_t Set;
    ASSERT_EQ(sched_getaffinity(0, sizeof(Set), &Set), 0);
    int First = 0;
    while (!CPU_ISSET(First, &Set))
      ++First;
    CPU_ZERO(&Set);
    CPU_SET(First, &Set);
    ASSERT_EQ(sched_setaffinity(0, sizeof(Set), &Set), 0);
    Counted = qxlower::usableProcessors();
  });
  Narrow.join();
  EXPECT_EQ(Counted, 1u);
  EXPECT_GE(qxlower::usableProcessors(), 1u);
}

} // namespace
#endif
