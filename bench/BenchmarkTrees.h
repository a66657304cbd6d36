//===- bench/BenchmarkTrees.h - Trees the benchmarks write ------*- C++ -*-===//
//
/// \file
/// The JSON trees that the benchmarks canonicalize, made from a fixed seed
/// so that every run measures the same work.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_BENCH_BENCHMARKTREES_H
#define QXLOWER_BENCH_BENCHMARKTREES_H

#include "llvm/Support/JSON.h"

#include <cstddef>

namespace qxlower {
namespace bench {

/// A record of about 1 KB (objects of 5 to 50 members, arrays, strings with
/// some escapes and non-ASCII characters, integers and doubles), repeated to
/// about \p TargetBytes of canonical text.
llvm::json::Value makeMixedTree(size_t TargetBytes);

/// An array of \p Count doubles and integers of every magnitude.
llvm::json::Value makeNumberArray(size_t Count);

/// One object of \p Members members with short values.
llvm::json::Value makeWideObject(size_t Members);

/// An array of \p Count strings of \p Length bytes each, mostly ASCII.
llvm::json::Value makeLongStrings(size_t Count, size_t Length);

/// An array of \p Count doubles drawn uniformly from [0, 1).
llvm::json::Value makeUniformDoubles(size_t Count);

/// One object of \p Members members with random printable ASCII names of 4
/// to 23 bytes and small integer values.
llvm::json::Value makeRandomNameObject(size_t Members);

/// An array of \p Count strings of about \p Length bytes each, characters
/// of 1, 2, 3 and 4 UTF-8 bytes in equal numbers.
llvm::json::Value makeMixedUtf8Strings(size_t Count, size_t Length);

} // namespace bench
} // namespace qxlower

#endif // QXLOWER_BENCH_BENCHMARKTREES_H
