//===- canonical_json/text/OutputRoom.cpp - Room for text -----------------===//

#include "canonical_json/text/OutputRoom.h"

#include "canonical_json/text/HugePages.h"

#include <algorithm>

using namespace qxlower;

char *OutputRoom::take(size_t Size) {
  if (Size <= capacity)
    return room;
  size_t Grown = std::max(Size, 2 * capacity);
  release();
  room = static_cast<char *>(qxlower::detail::allocateRoom(Grown));
  capacity = Grown;
  // The text is written from start to end: its pages are mapped in one
  // call, which on a virtual machine costs a fraction of a fault a page.
  if (Size >= qxlower::detail::PrefaultFromBytes)
    qxlower::detail::prefaultPages(room, Size);
  return room;
}

void OutputRoom::release() {
  if (room)
    qxlower::detail::freeRoom(room, capacity);
  room = nullptr;
  capacity = 0;
}
