//===- canonical_json/text/HugePages.h - Large pages asked for --*- C++ -*-===//
//
/// \file
/// adviseHugePages: asks the system to back a large buffer that is about
/// to be written with 2 MiB pages; allocateRoom and freeRoom: room for
/// such a buffer, aligned to a huge page and asked for them when it is
/// that large. A page fault costs about as much as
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
} // namespace detail
} // namespace qxlower

// adviseHugePages(Begin, Size): asks for huge pages in the whole 2 MiB
// pages of [Begin, Begin + Size), of which none has been touched yet. Only
// a hint: pages are what they are if the system declines. From the
// platform's file.
//
// prefaultPages(Begin, Size): maps the pages of [Begin, Begin + Size), about
// to be written whole, at once instead of a fault a page; only a hint.
#if defined(__linux__)
#include "canonical_json/text/Linux/HugePages.inc"
#else
#include "canonical_json/text/Generic/HugePages.inc"
#endif

namespace qxlower {
namespace detail {

/// Room for \p Bytes, uninitialized: from HugePageBytes on aligned to a
/// huge page and asked for huge pages, below that plain. freeRoom frees it
/// given the same size.
inline void *allocateRoom(size_t Bytes) {
  if (Bytes < HugePageBytes)
    return ::operator new(Bytes);
  void *Room = ::operator new(Bytes, std::align_val_t(HugePageBytes));
  adviseHugePages(Room, Bytes);
  return Room;
}

inline void freeRoom(void *Room, size_t Bytes) {
  if (Bytes < HugePageBytes)
    ::operator delete(Room);
  else
    ::operator delete(Room, std::align_val_t(HugePageBytes));
}

} // namespace detail
} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_HUGEPAGES_H
