//===- tests/driver/AllocatorProbeMain.cpp - The allocator, overflowing ---===//
//
// Linked with the generator's ProcessAllocator.cpp: asks operator new for a
// size that wraps when it is rounded up to the alignment. It must end the
// process rather than hand back a small block.
//
//===----------------------------------------------------------------------===//

#include <cstdint>
#include <cstdio>
#include <new>

int main() {
  void *Memory = ::operator new(SIZE_MAX - 2);
  std::printf("allocated %p\n", Memory);
  return 0;
}
