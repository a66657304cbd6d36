# Installs the build into a fresh prefix, then configures, builds and runs
# the consumer project against it, as a user would: a program linked with
# the library, and a program that loads a shared object linked with it.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DLLVM_DIR=...
#     [-DTOOLCHAIN_FILE=... -DEMULATOR=...] -P run-consumer.cmake
# A cross build passes its toolchain file, and the emulator that runs the
# consumer. With -DPREFIX=... instead of BUILD_DIR, the library installed
# there already (by the Debian package, in /usr) is used.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
if(NOT PREFIX)
  set(PREFIX ${WORK_DIR}/prefix)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
endif()
# Only the public headers are installed: the library's internals (namespace
# detail, the *Detail.h headers) stay inside the project.
file(GLOB headers ${PREFIX}/include/canonical_json/*)
foreach(header ${headers})
  file(STRINGS ${header} internal REGEX "namespace detail|Detail\\.h")
  if(header MATCHES "Detail\\.h$" OR internal)
    message(FATAL_ERROR "an installed header shows internals: ${header}")
  endif()
endforeach()
set(toolchain)
if(TOOLCHAIN_FILE)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()
# The package's folder is named directly: a cross toolchain's package search
# looks in its own sysroot only.
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK_DIR}/build
  ${toolchain} -DLLVM_DIR=${LLVM_DIR}
  -DQuillexCanonicalJson_DIR=${PREFIX}/lib/cmake/QuillexCanonicalJson)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
file(GLOB consumer ${WORK_DIR}/build/consumer ${WORK_DIR}/build/consumer.exe)
execute_process(COMMAND ${EMULATOR} ${consumer} RESULT_VARIABLE status
  OUTPUT_FILE ${WORK_DIR}/output.txt)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "consumer failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
  ${WORK_DIR}/output.txt ${CMAKE_CURRENT_LIST_DIR}/expected-output.txt
  RESULT_VARIABLE different)
if(different)
  file(READ ${WORK_DIR}/output.txt output)
  message(FATAL_ERROR "consumer printed: ${output}")
endif()

# The shared object, loaded at run time by a program that does not link it.
file(GLOB module ${WORK_DIR}/build/*shared-canonicalizer.so
  ${WORK_DIR}/build/*shared-canonicalizer.dll)
file(GLOB host ${WORK_DIR}/build/shared-host ${WORK_DIR}/build/shared-host.exe)
execute_process(COMMAND ${EMULATOR} ${host} ${module} RESULT_VARIABLE status
  OUTPUT_FILE ${WORK_DIR}/shared-output.txt)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "shared-host failed on ${module}: ${status}")
endif()
# Its lines end in CR LF on Windows, where the C library's standard output
# is in text mode; a canonical text holds no raw CR or LF.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files --ignore-eol
  ${WORK_DIR}/shared-output.txt
  ${CMAKE_CURRENT_LIST_DIR}/expected-shared-output.txt
  RESULT_VARIABLE different)
if(different)
  file(READ ${WORK_DIR}/shared-output.txt output)
  message(FATAL_ERROR "shared-host printed: ${output}")
endif()
message(STATUS "consumer built against the installed package and printed "
  "the expected text, as a program and from a shared object")
