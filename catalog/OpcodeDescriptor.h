//===- catalog/OpcodeDescriptor.h - One opcode of the catalog ---*- C++ -*-===//
//
/// \file
/// OpcodeDescriptor, the record of one `qx.` operation, with its parts
/// PortArity and TargetRealization, and the marker unboundedArity.
///
/// The records are plain values: they own their texts and lists and enforce
/// no invariant. Classification fields are texts, not enumerations.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CATALOG_OPCODEDESCRIPTOR_H
#define QXLOWER_CATALOG_OPCODEDESCRIPTOR_H

#include <cstdint>
#include <string>
#include <vector>

namespace qxlower {

/// The `max` of a PortArity that has no upper bound.
inline constexpr int64_t unboundedArity = -1;

/// Bounds on the number of ports in one direction: {0, 0} none, {1, 1}
/// exactly one, {2, unboundedArity} two or more.
struct PortArity {
  /// Least number of ports; never negative.
  int64_t min;
  /// Greatest number of ports, or unboundedArity.
  int64_t max;
};

/// Whether one realization target realizes an operation, and by what.
struct TargetRealization {
  /// Whether the target realizes the operation.
  bool available;
  /// What realizes it, or the reason it is not realized; never empty.
  std::string realization;
};

/// One operation of the `qx.` namespace.
struct OpcodeDescriptor {
  /// Short name: operation without "qx.", further dots as underscores.
  std::string kind;
  /// Fully qualified, unique name; the catalog's sort key.
  std::string operation;
  /// Functional group ("state", "scheduling", "transport", ...).
  std::string category;
  /// "design", "verification" or "observation".
  std::string role;
  /// How the operation acts ("stateful", "atomic", ...).
  std::string effect;
  /// Bounds on the number of input ports.
  PortArity inputs;
  /// Bounds on the number of output ports.
  PortArity outputs;
  /// The relation between the payloads consumed and produced.
  std::string payloadRelation;
  /// Names of an instance's constant parameters, in their fixed order.
  std::vector<std::string> constants;
  /// Realization in the `kelto` simulation-model library.
  TargetRealization kelto;
  /// Realization in the `zil` circuit generator.
  TargetRealization zil;
  /// Observations in which refinement is stated, in their fixed order.
  std::vector<std::string> refinementObservations;
};

} // namespace qxlower

#endif // QXLOWER_CATALOG_OPCODEDESCRIPTOR_H
