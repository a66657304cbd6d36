//===- canonical_json/text/HugePages.h - Large pages asked for --*- C++ -*-===//
//
/// \file
/// adviseHugePages: asks the system to back a large buffer that is about
/// to be written with 2 MiB pages; allocateRoom and freeRoom: room for
/// such a buffer, aligned to a huge page and asked for them when it is
/// that large (on Linux a mapping of its own, outside malloc's heap);
/// prefaultPages and arePagesMapped: fresh room mapped in one call, and told
/// from room handed out again. A page fault costs about as much as
/// writing a few KiB, on virtual machines several times more; a document's
/// nodes and its canonical text, written once from start to end, would
/// otherwise take one a 4 KiB page. Linux only (where transparent huge
/// pages are given on request); elsewhere it does nothing. Not installed.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_HUGEPAGES_H
#define QXLOWER_CANONICAL_JSON_TEXT_HUGEPAGES_H

#include <cstddef>
#include <cstdint>
#include <new>

namespace qxlower {
namespace detail {
/// The size and alignment of a huge page.
constexpr size_t HugePageBytes = size_t(2) << 20;
/// From this size on, fresh room about to be written whole is mapped in
/// one call (prefaultPages) rather than a page fault a page.
constexpr size_t PrefaultFromBytes = size_t(64) << 10;
} // namespace detail
} // namespace qxlower

// adviseHugePages(Begin, Size): asks for huge pages in the whole 2 MiB
// pages of [Begin, Begin + Size), of which none has been touched yet. Only
// a hint: pages are what they are if the system declines. From the
// platform's file.
//
// prefaultPages(Begin, Size): maps the pages of [Begin, Begin + Size), about
// to be written whole, at once instead of a fault a page; only a hint.
//
// allocateHugeRoom(Bytes), freeHugeRoom(Room, Bytes): room aligned to a
// huge page and asked for them; on Linux a mapping of its own.
//
// arePagesMapped(Begin, Size): whether the pages of [Begin, Begin + Size)
// are all touched and mapped already (memory handed out again) rather than
// fresh; true where the platform cannot tell.
#if defined(__linux__)
#include "canonical_json/text/Linux/HugePages.inc"
#else
#include "canonical_json/text/Generic/HugePages.inc"
#endif

namespace qxlower {
namespace detail {

/// Room for \p Bytes, uninitialized: from HugePageBytes on aligned to a
/// huge page and asked for huge pages (allocateHugeRoom), below that
/// plain. freeRoom frees it given the same size.
inline void *allocateRoom(size_t Bytes) {
  if (Bytes < HugePageBytes)
    return ::operator new(Bytes);
  return allocateHugeRoom(Bytes);
}

inline void freeRoom(void *Room, size_t Bytes) {
  if (Bytes < HugePageBytes)
    ::operator delete(Room);
  else
    freeHugeRoom(Room, Bytes);
}

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_HUGEPAGES_H
