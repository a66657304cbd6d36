//===- canonical_json/platform/Processor.h - The processor ------*- C++ -*-===//
//
/// \file
/// What the processor offers, probed here once for the library and the
/// command. At compile time, two macros, each defined (to 1) or not:
///
///   - QXLOWER_HAS_SSE2: SSE2 code runs anywhere in the program, as it does
///     on every x86-64 processor;
///   - QXLOWER_HAS_X86_EXTENSIONS: x86-64 with a GCC-compatible compiler,
///     which builds code for a later extension function by function
///     (`__attribute__((target(...)))`) and can ask the processor which it
///     has (cpuid);
///   - QXLOWER_HAS_X86_512: QXLOWER_HAS_X86_EXTENSIONS, and a system whose
///     compiler keeps the stack aligned for the 64-byte spills of 512-bit
///     code: not Windows, where mingw-w64's GCC aligns it to 16 bytes only
///     and an aligned spill there faults.
///
/// At run time, processorFeatures(): the later extensions this processor
/// has, asked once. Code for an extension is chosen by these, at file scope
/// (a platform's file of its own, or whole functions), never inside a
/// function body. Not installed.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_PLATFORM_PROCESSOR_H
#define QXLOWER_CANONICAL_JSON_PLATFORM_PROCESSOR_H

#if defined(__SSE2__) || defined(_M_X64)
#define QXLOWER_HAS_SSE2 1
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QXLOWER_HAS_X86_EXTENSIONS 1
#endif

#if defined(QXLOWER_HAS_X86_EXTENSIONS) && !defined(_WIN32)
#define QXLOWER_HAS_X86_512 1
#endif

namespace qxlower {
namespace detail {

/// The extensions beyond the build's own instruction set that code chosen
/// at run time may use; all false where QXLOWER_HAS_X86_EXTENSIONS is not
/// defined.
struct ProcessorFeatures {
  bool ssse3 = false;
  bool sse41 = false;
  /// AVX2, with the system keeping the 256-bit registers (XSAVE).
  bool avx2 = false;
  /// AVX-512 F, BW, VL and VBMI2, with the system keeping the opmask and
  /// 512-bit registers (XSAVE), and POPCNT.
  bool avx512 = false;
  /// The SHA-256 instructions (SHA-NI).
  bool sha = false;
};

/// The extensions of the processor the program runs on, asked once.
const ProcessorFeatures &processorFeatures();

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_PLATFORM_PROCESSOR_H
