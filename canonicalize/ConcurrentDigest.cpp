//===- canonicalize/ConcurrentDigest.cpp - Digest beside writing ----------===//

#include "canonicalize/ConcurrentDigest.h"

using namespace llvm;
using namespace qxlower;

ConcurrentDigest::ConcurrentDigest(DigestKind Kind) : digester(Kind) {
  // Started before the thread exists, since run() adds pieces to a digest already begun.
  digester.start();
  thread = std::thread([this] { run(); });
}

ConcurrentDigest::~ConcurrentDigest() {
  {
    std::lock_guard<std::mutex> Guard(lock);
    quit = true;
  }
  toDigest.notify_one();
  thread.join();
}

void ConcurrentDigest::written(StringRef Written) {
  {
    std::lock_guard<std::mutex> Guard(lock);
    told = Written;
  }
  toDigest.notify_one();
}

void ConcurrentDigest::appendFinalHex(std::string &Out) {
  std::unique_lock<std::mutex> Guard(lock);
  closing = true;
  toDigest.notify_one();
  toCaller.wait(Guard, [&] { return !closing; });
  Out += finalHex;
}

void ConcurrentDigest::run() {
  std::unique_lock<std::mutex> Guard(lock);
  while (true) {
    toDigest.wait(Guard,
                  [&] { return quit || closing || told.size() > hashed; });
    if (told.size() > hashed) {
      // Hashed outside the lock, while the writer goes on.
      StringRef Piece = told.drop_front(hashed);
      // Advanced before unlocking: with told at 100 bytes and hashed at 60, Piece is the last 40.
      // Piece holds its own pointer and length, so written() may replace told meanwhile.
      hashed = told.size();
      Guard.unlock();
      digester.add(Piece);
      Guard.lock();
      continue;
    }
    // Tested only once pending text is hashed, so the destructor's join waits for that and the
    // text must live until then.
    if (quit)
      return;
    // Closing, with everything told hashed.
    finalHex.clear();
    digester.appendFinalHex(finalHex);
    digester.start();
    told = StringRef();
    // Left at the old length, this would make a shorter next text look hashed already.
    hashed = 0;
    closing = false;
    toCaller.notify_one();
  }
}
