//===- canonical_json/testing/EmissionFailureInjection.h --------*- C++ -*-===//
//
/// \file
/// setCanonicalEmissionFailureInjection: a switch for the project's own
/// tests, which makes canonicalizeJson fail after its measuring pass, so
/// that a caller's error path can be seen. Not installed: the switch is no
/// part of the library's interface.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICAL_JSON_TESTING_EMISSIONFAILUREINJECTION_H
#define QXLOWER_CANONICAL_JSON_TESTING_EMISSIONFAILUREINJECTION_H

namespace qxlower {

/// Sets or clears, for the calling thread only, the fault-injection switch
/// that makes every later canonicalizeJson call on this thread fail with
/// "canonical emission failure injected" after a successful measuring pass.
/// Off when a thread starts.
void setCanonicalEmissionFailureInjection(bool Enabled);

} // namespace qxlower

#endif // QXLOWER_CANONICAL_JSON_TESTING_EMISSIONFAILUREINJECTION_H
