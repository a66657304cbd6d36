//===- canonical_json/text/OutputRoom.h - Room for text ---------*- C++ -*-===//
//
/// \file
/// OutputRoom: room for one canonical text at a time, kept from text to
/// text. It is not cleared before it is written, and large room is whole
/// huge pages, aligned and asked for, so that a large text is written with
/// a page fault every 2 MiB rather than every 4 KiB. Not installed.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TEXT_OUTPUTROOM_H
#define QXLOWER_CANONICAL_JSON_TEXT_OUTPUTROOM_H

#include <cstddef>

namespace qxlower {

class OutputRoom {
public:
  OutputRoom() = default;
  OutputRoom(const OutputRoom &) = delete;
  OutputRoom &operator=(const OutputRoom &) = delete;
  ~OutputRoom() { release(); }

  /// Room for \p Size bytes, whose contents are undefined; valid until the
  /// next call.
  char *take(size_t Size);

private:
  void release();

  /// From HugePageBytes on, in huge pages (allocateRoom).
  char *room = nullptr;
  size_t capacity = 0;
};

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TEXT_OUTPUTROOM_H
