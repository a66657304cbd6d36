//===- canonicalize/OrderedPool.h - Tasks on threads, in order --*- C++ -*-===//
//
/// \file
/// OrderedPool: threads that run tasks while the calling thread waits for
/// them oldest first, running queued tasks itself meanwhile, so that there
/// is one thread a worker and no more. Threads start only as tasks wait for
/// them: a run of one task starts none.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_ORDEREDPOOL_H
#define QXLOWER_CANONICALIZE_ORDEREDPOOL_H

#include <functional>
#include <memory>

namespace qxlower {

/// A task of the pool: the caller's, derived from it.
struct PoolTask {
  /// Set by the pool once the task has run.
  bool done = false;
};

class OrderedPool {
public:
  /// Runs a task on the worker numbered from 0 (the calling thread) to
  /// workers() - 1: each worker's own state goes with its number.
  using Runner = std::function<void(PoolTask &, unsigned Worker)>;

  /// A pool of \p Workers workers (at least 1), the calling thread the
  /// first of them.
  OrderedPool(unsigned Workers, Runner Run);
  ~OrderedPool();

  unsigned workers() const { return workerCount; }
  /// The threads started so far, beside the calling thread.
  unsigned threadsStarted() const;

  /// Puts \p Task in the queue, or, with one worker, runs it at once. The
  /// task stays the caller's and must outlive its run.
  void submit(PoolTask &Task);
  /// Returns once \p Task, submitted, has run; the calling thread runs
  /// queued tasks meanwhile.
  void wait(PoolTask &Task);
  /// Drops the queued tasks and waits for those running.
  void cancel();

private:
  struct State;
  unsigned workerCount;
  Runner run;
  std::unique_ptr<State> state;
};

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_ORDEREDPOOL_H
