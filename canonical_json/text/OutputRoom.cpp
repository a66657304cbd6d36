//===- canonical_json/text/OutputRoom.cpp - Room for text -----------------===//

#include "canonical_json/text/OutputRoom.h"

#include "canonical_json/core/HugePages.h"

#include <algorithm>
#include <new>

using namespace qxlower;
using qxlower::detail::HugePageBytes;

char *OutputRoom::take(size_t Size) {
  if (Size <= capacity)
    return room;
  size_t Grown = 2 * capacity;
  release();
  if (Size < HugePageBytes) {
    capacity = std::max(Size, Grown);
    room = new char[capacity];
    return room;
  }
  capacity = (Size + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
  room = static_cast<char *>(
      ::operator new(capacity, std::align_val_t(HugePageBytes)));
  huge = true;
  qxlower::detail::adviseHugePages(room, capacity);
  return room;
}

void OutputRoom::release() {
  if (huge)
    ::operator delete(room, std::align_val_t(HugePageBytes));
  else
    delete[] room;
  room = nullptr;
  capacity = 0;
  huge = false;
}
