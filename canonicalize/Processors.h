//===- canonicalize/Processors.h - Processors the process may use -*- C++ -*-=//
//
/// \file
/// How many processors this process may run on: those of its affinity mask
/// (taskset, a container's cpuset), no more than a cgroup's CPU quota
/// allows, rather than all the machine has.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_PROCESSORS_H
#define QXLOWER_CANONICALIZE_PROCESSORS_H

namespace qxlower {

/// The processors the calling thread may run on, at least 1: --threads'
/// default.
unsigned usableProcessors();

/// The most threads --threads may ask for.
constexpr unsigned MostThreads = 1024;

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_PROCESSORS_H
