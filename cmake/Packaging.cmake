# Packages through CPack, in the build folder: cpack -G DEB makes Debian
# packages, cpack -G ZIP (for Windows) zips, one for each component:
#   runtime       quillex-opcode-catalog: the generator, its document and
#                 the document's schema;
#   canonicalize  quillex-canonicalize: the command;
#   development   libqxlower-canonical-json-dev: the library, its headers,
#                 its CMake package.
# The generator's package does not depend on the command's: nothing in it
# runs the command, and a user who wants the catalog needs only the one
# static program and its two files.
set(CPACK_PACKAGE_NAME quillex-opcode-catalog)
set(CPACK_PACKAGE_VENDOR "quillex")
set(CPACK_PACKAGE_CONTACT "quillex maintainers <maintainers@quillex.invalid>")
# No package-wide summary: CPack would put it above every package's own
# description, whose first line is that package's summary.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_COMPONENTS_ALL runtime canonicalize development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME quillex-opcode-catalog)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
"catalog of the qx. circuit opcodes as canonical JSON
quillex-opcode-catalog prints the fixed catalog of the 26 qx. circuit
opcodes (state tables, a memory and its requests, ready/valid transport
and scheduling primitives, boundaries, a transform, firing and scope) as
one RFC 8785 canonical JSON document. It reads no argument, environment
variable or file: every run prints the same bytes.

The document itself and its JSON Schema are installed beside it, in
/usr/share/quillex.")

set(CPACK_DEBIAN_CANONICALIZE_PACKAGE_NAME quillex-canonicalize)
set(CPACK_DEBIAN_CANONICALIZE_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CANONICALIZE_DESCRIPTION
"RFC 8785 canonical form of JSON texts and JSON Lines
quillex-canonicalize reads JSON text strictly, accepting exactly I-JSON
(RFC 7493), and writes its RFC 8785 canonical form: no whitespace,
members sorted by UTF-16 code units, ECMAScript number forms, minimal
string escapes. Anything else is refused with its file, line and column,
as a compiler reports an error.

It checks that files are canonical already (--check, answering as cmp
does), rewrites files in place (-i), prints SHA-256, SHA-384 or SHA-512
digests of the canonical bytes as sha256sum does (--digest), and
canonicalizes JSON Lines record by record on every core (--lines). Seven
resource limits (depth, output size, string and container sizes) can be
set for input that is not trusted.")
# Up to 0.5.0 the command came in the generator's package: its file is
# taken over from there.
set(CPACK_DEBIAN_CANONICALIZE_PACKAGE_REPLACES "quillex-opcode-catalog (<= 0.5.0)")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqxlower-canonical-json-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"C++ library of RFC 8785 canonical JSON, on LLVM Support
canonical_json writes RFC 8785 canonical JSON by two roads: from an
llvm::json::Value tree, and from JSON text through a strict reader that
accepts exactly I-JSON (RFC 7493) and reports the first fault with its
byte offset, line and column. Text to text builds no tree and recurses
nowhere, and a JSON Lines canonicalizer takes a stream block by block.
Every call is held to seven resource limits: output bytes, depth, values
visited, bytes of one string and of all strings, elements of an array,
members of an object.

This package holds the static library, built position-independent so
that it links into shared objects, its headers and its CMake package
(find_package(QuillexCanonicalJson), target qxlower::canonical_json).")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "llvm-${LLVM_VERSION_MAJOR}-dev")
if(LLVM_ENABLE_ZSTD)
  # LLVM's exported LLVMSupport target then links zstd.
  string(APPEND CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS ", libzstd-dev")
endif()
# Both programs are static executables: they need no shared library.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_CANONICALIZE_PACKAGE_SHLIBDEPS OFF)

# The zips, named as the Debian packages are.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(QX_ARCHIVE_SUFFIX
  ${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_ARCHIVE_RUNTIME_FILE_NAME
  quillex-opcode-catalog-${QX_ARCHIVE_SUFFIX})
set(CPACK_ARCHIVE_CANONICALIZE_FILE_NAME
  quillex-canonicalize-${QX_ARCHIVE_SUFFIX})
set(CPACK_ARCHIVE_DEVELOPMENT_FILE_NAME
  libqxlower-canonical-json-dev-${QX_ARCHIVE_SUFFIX})
include(CPack)
