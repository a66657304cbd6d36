//===- canonicalize/ConcurrentDigest.h - Digest beside writing --*- C++ -*-===//
//
/// \file
/// ConcurrentDigest: the digest of a text taken on a thread of its own
/// while another thread writes the text, so that a large document's digest
/// costs little more than writing it.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_CONCURRENTDIGEST_H
#define QXLOWER_CANONICALIZE_CONCURRENTDIGEST_H

#include "canonicalize/Digest.h"

#include "llvm/ADT/StringRef.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qxlower {

/// Takes digests of one text after another, each while it is written: the
/// writing thread tells it of the text written so far, and its own thread
/// hashes what is new and waits for more.
class ConcurrentDigest {
public:
  /// Starts the digest's thread; \p Kind is not None.
  explicit ConcurrentDigest(DigestKind Kind);
  ~ConcurrentDigest();
  ConcurrentDigest(const ConcurrentDigest &) = delete;
  ConcurrentDigest &operator=(const ConcurrentDigest &) = delete;

  /// Tells that \p Written, the text so far, is written and stays as it
  /// is. Each call's text of one text starts where the first did and is no
  /// shorter than the last.
  void written(llvm::StringRef Written);

  /// Waits until the text last told of is hashed and appends its hex
  /// digest to \p Out; the next call of written() starts the next text.
  void appendFinalHex(std::string &Out);

private:
  void run();

  Digester digester;
  std::mutex lock;
  /// Tells the digest's thread that there is more to hash, or an end.
  std::condition_variable toDigest;
  /// Tells the caller that the digest is taken.
  std::condition_variable toCaller;
  llvm::StringRef told;
  size_t hashed = 0;
  /// Set by appendFinalHex, cleared with the digest in finalHex.
  bool closing = false;
  bool quit = false;
  std::string finalHex;
  std::thread thread;
};

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_CONCURRENTDIGEST_H
