# Packages through CPack, in the build folder: cpack -G DEB makes Debian
# packages, cpack -G ZIP (for Windows) zips, one for each component:
#   quillex-opcode-catalog: the generator, its document and the schema;
#   libqxlower-canonical-json-dev: the library, its headers, its CMake package.
set(CPACK_PACKAGE_NAME quillex-opcode-catalog)
set(CPACK_PACKAGE_VENDOR "quillex")
set(CPACK_PACKAGE_CONTACT "quillex maintainers <maintainers@quillex.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Canonical JSON (RFC 8785) catalog of the qx. circuit opcodes")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME quillex-opcode-catalog)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqxlower-canonical-json-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "llvm-${LLVM_VERSION_MAJOR}-dev")
if(LLVM_ENABLE_ZSTD)
  # LLVM's exported LLVMSupport target then links zstd.
  string(APPEND CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS ", libzstd-dev")
endif()
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "Writes the catalog of the 26 qx. circuit opcodes as canonical JSON")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "RFC 8785 canonical JSON emitter for llvm::json::Value trees")
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(QX_ARCHIVE_SUFFIX
  ${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_ARCHIVE_RUNTIME_FILE_NAME
  quillex-opcode-catalog-${QX_ARCHIVE_SUFFIX})
set(CPACK_ARCHIVE_DEVELOPMENT_FILE_NAME
  libqxlower-canonical-json-dev-${QX_ARCHIVE_SUFFIX})
# The generator is a static executable: it needs no shared library.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS OFF)
include(CPack)
