//===- bench/PeerWriters.h - JSON writers to compare with -------*- C++ -*-===//
//
/// \file
/// The C++ JSON writers that users already have, fed the same trees as
/// canonicalizeJson, to compare speeds with:
///
///   - nlohmann::json's dump(), whose objects are std::maps, so members come
///     out sorted by their bytes;
///   - RapidJSON's Writer, with each object's members sorted by their bytes
///     while writing and every string checked as UTF-8
///     (kWriteValidateEncodingFlag).
///
/// Each tree is converted to the peer's own document before timing: only
/// the writing is timed. Neither writes RFC 8785: member order by bytes is
/// UTF-16 order only below U+E000, numbers are written in their own forms
/// (nlohmann "1e+21" as "1e+21" but "0.1" style shortest with ".0" for
/// integral doubles; RapidJSON Grisu with ".0" too), and escapes differ.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_BENCH_PEERWRITERS_H
#define QXLOWER_BENCH_PEERWRITERS_H

#include "llvm/Support/JSON.h"

#include <memory>
#include <string>

namespace qxlower {
namespace bench {

/// A tree converted to nlohmann::json.
struct NlohmannTree;
/// A tree converted to a RapidJSON document.
struct RapidJsonTree;

std::shared_ptr<NlohmannTree> toNlohmann(const llvm::json::Value &Tree);
std::shared_ptr<RapidJsonTree> toRapidJson(const llvm::json::Value &Tree);

/// nlohmann::json's dump() of the tree.
std::string writeNlohmann(const NlohmannTree &Tree);
/// RapidJSON's Writer, members sorted and strings validated.
std::string writeRapidJson(const RapidJsonTree &Tree);

} // namespace bench
} // namespace qxlower

#endif // QXLOWER_BENCH_PEERWRITERS_H
