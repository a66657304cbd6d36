# Runs the generator and keeps its output:
#   cmake -DGENERATOR=... [-DEMULATOR=...] -DOUTPUT=... -P WriteCatalog.cmake
# EMULATOR runs a cross-built generator (wine for Windows).
get_filename_component(directory ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${directory})
execute_process(COMMAND ${EMULATOR} ${GENERATOR} OUTPUT_FILE ${OUTPUT}.tmp
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
