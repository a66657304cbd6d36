//===- canonicalize/Digest.h - Digests of canonical text --------*- C++ -*-===//
//
/// \file
/// Digester: the SHA-2 digests that --digest prints, as lowercase hex. On
/// Linux from OpenSSL's libcrypto (which uses the processor's SHA
/// instructions where it has them), on Windows from the system's BCrypt.
//
//===----------------------------------------------------------------------===//

#ifndef QXLOWER_CANONICALIZE_DIGEST_H
#define QXLOWER_CANONICALIZE_DIGEST_H

#include "llvm/ADT/StringRef.h"

#include <memory>
#include <string>

namespace qxlower {

/// The digests --digest offers.
enum class DigestKind { None, Sha256, Sha384, Sha512 };

/// Takes digests of one kind. Not shared between threads: give each thread
/// its own.
class Digester {
public:
  /// A digester of \p Kind, which is not None.
  explicit Digester(DigestKind Kind);
  ~Digester();
  Digester(Digester &&);
  Digester &operator=(Digester &&) = delete;

  /// Writes the lowercase hex digest of \p Bytes, hexLength() digits, to
  /// \p Out.
  void writeHex(llvm::StringRef Bytes, char *Out);

  /// Appends the lowercase hex digest of \p Bytes to \p Out.
  void appendHex(llvm::StringRef Bytes, std::string &Out);

  /// The number of hex digits appendHex appends.
  size_t hexLength() const;

  /// Whether writeHexPair and appendHexPair take two digests in less time
  /// than two calls of writeHex: SHA-256 on a processor with SHA
  /// instructions.
  bool takesPairs() const { return pairs; }

  /// Writes the hex digest of \p First to \p FirstOut and that of
  /// \p Second to \p SecondOut, hexLength() digits each.
  void writeHexPair(llvm::StringRef First, llvm::StringRef Second,
                    char *FirstOut, char *SecondOut);

  /// Appends the hex digest of \p First, then \p Between, then the hex
  /// digest of \p Second to \p Out.
  void appendHexPair(llvm::StringRef First, llvm::StringRef Second,
                     char Between, std::string &Out);

  /// Takes a digest of bytes given in pieces: start(), then add() for each
  /// piece in order, then appendFinalHex(), which appends what appendHex
  /// appends for the pieces joined, or writeFinalHex(), which writes it.
  void start();
  void add(llvm::StringRef Piece);
  void appendFinalHex(std::string &Out);
  void writeFinalHex(char *Out);

private:
  /// Whether writeHexPair has code of its own for \p Kind here.
  static bool hasPairCode(DigestKind Kind);
  /// Writes the digest's \p Size bytes to \p Digest.
  void finish(unsigned char *Digest, size_t Size);

  struct Backend;
  DigestKind kind;
  bool pairs;
  std::unique_ptr<Backend> backend;
};

} // namespace qxlower

#endif // QXLOWER_CANONICALIZE_DIGEST_H
