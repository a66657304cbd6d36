# Runs the generator and keeps its output: cmake -DGENERATOR=... -DOUTPUT=...
# -P WriteCatalog.cmake
get_filename_component(directory ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${directory})
execute_process(COMMAND ${GENERATOR} OUTPUT_FILE ${OUTPUT}.tmp
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
