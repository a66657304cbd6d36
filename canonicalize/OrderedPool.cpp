//===- canonicalize/OrderedPool.cpp - Tasks on threads, in order ----------===//

#include "canonicalize/OrderedPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

using namespace qxlower;

/// What the threads share, under the mutex.
struct OrderedPool::State {
  std::mutex lock;
  std::condition_variable taskQueued;
  std::condition_variable taskDone;
  std::deque<PoolTask *> queue;
  std::vector<std::thread> threads;
  /// Threads waiting for a task.
  unsigned idle = 0;
  unsigned running = 0;
  bool quit = false;

  /// Takes the oldest queued task and runs it on \p Worker, \p Guard
  /// released meanwhile.
  void runQueued(const Runner &Run, unsigned Worker,
                 std::unique_lock<std::mutex> &Guard) {
    PoolTask *Next = queue.front();
    queue.pop_front();
    ++running;
    Guard.unlock();
    Run(*Next, Worker);
    Guard.lock();
    --running;
    Next->done = true;
    taskDone.notify_all();
  }
};

OrderedPool::OrderedPool(unsigned Workers, Runner Run)
    : workerCount(Workers ? Workers : 1), run(std::move(Run)),
      state(std::make_unique<State>()) {}

OrderedPool::~OrderedPool() {
  {
    std::lock_guard<std::mutex> Guard(state->lock);
    state->quit = true;
  }
  state->taskQueued.notify_all();
  for (std::thread &Thread : state->threads)
    Thread.join();
}

unsigned OrderedPool::threadsStarted() const {
  std::lock_guard<std::mutex> Guard(state->lock);
  return state->threads.size();
}

void OrderedPool::submit(PoolTask &Task) {
  Task.done = false;
  if (workerCount == 1) {
    run(Task, 0);
    Task.done = true;
    return;
  }
  std::lock_guard<std::mutex> Guard(state->lock);
  state->queue.push_back(&Task);
  // A thread more only for a task that no idle thread takes, and no more
  // than there are workers beside the calling thread, which takes one.
  if (state->queue.size() > state->idle + 1 &&
      state->threads.size() + 1 < workerCount) {
    unsigned Worker = state->threads.size() + 1;
    state->threads.emplace_back([this, Worker] {
      State &S = *state;
      std::unique_lock<std::mutex> Guard(S.lock);
      while (true) {
        ++S.idle;
        S.taskQueued.wait(Guard, [&] { return S.quit || !S.queue.empty(); });
        --S.idle;
        if (S.quit)
          return;
        S.runQueued(run, Worker, Guard);
      }
    });
  }
  state->taskQueued.notify_one();
}

void OrderedPool::wait(PoolTask &Task) {
  if (workerCount == 1)
    return;
  std::unique_lock<std::mutex> Guard(state->lock);
  while (!Task.done) {
    if (state->queue.empty())
      state->taskDone.wait(Guard);
    else
      state->runQueued(run, 0, Guard);
  }
}

void OrderedPool::cancel() {
  if (workerCount == 1)
    return;
  std::unique_lock<std::mutex> Guard(state->lock);
  state->queue.clear();
  state->taskDone.wait(Guard, [&] { return state->running == 0; });
}
