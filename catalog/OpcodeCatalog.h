//===- catalog/OpcodeCatalog.h - The 26 opcodes -----------------*- C++ -*-===//
//
/// \file
/// OpcodeCatalog, the process-wide, read-only table of the 26 descriptors of
/// the `qx.` operations, in construction order (qx.table first, qx.scope
/// last). Static initialization builds it before main runs; it is destroyed
/// at exit.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CATALOG_OPCODECATALOG_H
#define QXLOWER_CATALOG_OPCODECATALOG_H

#include "catalog/OpcodeDescriptor.h"

#include <array>

namespace qxlower {

/// The catalog, in construction order. Never changes after static
/// initialization.
extern const std::array<OpcodeDescriptor, 26> OpcodeCatalog;

} // namespace qxlower

#endif // QXLOWER_CATALOG_OPCODECATALOG_H
