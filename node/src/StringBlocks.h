//===- node/src/StringBlocks.h - Memory for external strings ----*- C++ -*-===//
//
/// \file
/// StringBlocks: the memory of the large strings the addon returns, kept
/// when V8 collects a string for the next one. A fresh block is new pages,
/// and each page's first touch is a page fault, which on a virtual machine
/// costs more than the text's whole reading; up to 64 MiB of blocks are
/// kept for the calls that follow.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_NODE_STRINGBLOCKS_H
#define QXLOWER_NODE_STRINGBLOCKS_H

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace qxlower {
namespace node {

/// A block of memory and its size in bytes.
struct StringBlock {
  std::unique_ptr<char[]> bytes;
  size_t capacity = 0;
};

/// The blocks given back, shared by the environment and its strings (which
/// V8 may collect after the environment is gone).
class StringBlocks {
public:
  /// A block of at least \p Bytes bytes, and at most twice that when a kept
  /// one is taken.
  StringBlock take(size_t Bytes);
  /// Keeps \p Block for a later take(), the oldest blocks freed beyond
  /// 64 MiB.
  void give(StringBlock Block);

private:
  std::mutex lock;
  std::vector<StringBlock> kept;
  size_t keptBytes = 0;
};

} // namespace node
} // namespace qxlower

#endif // QXLOWER_NODE_STRINGBLOCKS_H
