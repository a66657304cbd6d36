//===- tests/canonical_json/ConcurrencyTest.cpp ---------------------------===//
//
// Calls on different threads do not interfere, on one shared constant tree
// and on trees of their own, and the fault-injection switch affects only the
// thread that set it. Run under ThreadSanitizer too (make test-tsan).
//
//===----------------------------------------------------------------------===//

#include "canonical_json/CanonicalJson.h"
#include "canonical_json/testing/EmissionFailureInjection.h"

#include "support/CanonicalText.h"
#include "support/ErrorText.h"
#include "support/Limits.h"

#include "gtest/gtest.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace llvm;
using namespace qxlower;
using namespace qxlower::testsupport;

namespace {

/// A tree with every kind of value, members to sort and strings to escape;
/// \p Seed makes each thread's own tree different.
json::Value makeTree(int Seed) {
  json::Array Records;
  for (int I = 0; I < 50; ++I)
    Records.push_back(json::Object{
        {"zeta", I * 0.125 + Seed},
        {"alpha", "line\n\"" + std::to_string(I + Seed) + "\"\xC3\xA9"},
        {"\xF0\x9F\x98\x80", json::Array{true, false, nullptr, Seed}},
        {"\xEE\x80\x80", int64_t(9007199254740993) + Seed},
    });
  return json::Object{{"seed", Seed}, {"records", std::move(Records)}};
}

/// What one thread saw: how many calls gave each kind of result, and the
/// results it should not have seen.
struct ThreadReport {
  int Canonical = 0;
  int Injected = 0;
  int TooDeep = 0;
  std::vector<std::string> Faults;
};

TEST(ConcurrencyTest, ThreadsDoNotInterfereAndInjectionIsPerThread) {
  constexpr int Threads = 4;
  constexpr int Rounds = 200;
  const json::Value Shared = makeTree(-1);
  const std::string SharedText = canonicalFromTree(Shared, unlimitedLimits());
  std::vector<json::Value> Own;
  std::vector<std::string> OwnText;
  for (int T = 0; T < Threads; ++T) {
    Own.push_back(makeTree(T));
    OwnText.push_back(canonicalFromTree(Own.back(), unlimitedLimits()));
  }
  // A limit that the shared tree breaks, wherever the switch is set.
  CanonicalJsonLimits Shallow = unlimitedLimits();
  Shallow.maxDepth = 2;

  // Thread 0 sets the switch; the others never do.
  std::vector<ThreadReport> Reports(Threads);
  std::atomic<int> Ready{0};
  auto Work = [&](int T) {
    ThreadReport &Report = Reports[T];
    bool Injecting = T == 0;
    setCanonicalEmissionFailureInjection(Injecting);
    ++Ready;
    while (Ready.load() != Threads)
      std::this_thread::yield();
    const std::string Injected =
        bindingError("canonical emission failure injected");
    const std::string TooDeep = bindingError("maximum depth exceeded");
    // Tallied by what came back, not by what was asked for.
    auto Expect = [&](const std::string &Got, const std::string &Want) {
      if (Got == Injected)
        ++Report.Injected;
      else if (Got == TooDeep)
        ++Report.TooDeep;
      else if (Got == SharedText || Got == OwnText[T])
        ++Report.Canonical;
      if (Got != Want)
        Report.Faults.push_back(Got.substr(0, 80));
    };
    for (int Round = 0; Round < Rounds; ++Round) {
      Expect(canonicalFromTree(Shared, unlimitedLimits()),
             Injecting ? Injected : SharedText);
      Expect(canonicalFromTree(Own[T], unlimitedLimits()),
             Injecting ? Injected : OwnText[T]);
      Expect(canonicalFromTree(Shared, Shallow), TooDeep);
    }
    // Cleared, the switch lets the thread's calls through again.
    setCanonicalEmissionFailureInjection(false);
    Expect(canonicalFromTree(Own[T], unlimitedLimits()), OwnText[T]);
  };

  std::vector<std::thread> Workers;
  for (int T = 0; T < Threads; ++T)
    Workers.emplace_back(Work, T);
  for (std::thread &Worker : Workers)
    Worker.join();

  for (int T = 0; T < Threads; ++T) {
    SCOPED_TRACE("thread " + std::to_string(T));
    // Only thread 0 injects, and the depth limit is checked before the
    // injected failure would be.
    EXPECT_EQ(Reports[T].Injected, T == 0 ? 2 * Rounds : 0);
    EXPECT_EQ(Reports[T].Canonical, T == 0 ? 1 : 2 * Rounds + 1);
    EXPECT_EQ(Reports[T].TooDeep, Rounds);
    EXPECT_EQ(Reports[T].Faults, std::vector<std::string>());
  }
  // The main thread never set the switch.
  EXPECT_EQ(canonicalFromTree(Shared, unlimitedLimits()), SharedText);
}

} // namespace
