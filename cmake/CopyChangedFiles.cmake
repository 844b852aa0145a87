# cmake -DSOURCE=DIR -DDESTINATION=DIR -P CopyChangedFiles.cmake
# Copies SOURCE's tree into DESTINATION, rewriting only the files whose bytes changed. Any build
# (cpack's among them, while tests run the game) copies the resources again; rewriting an unchanged
# file in place would let a game that reads it meanwhile see it empty or half written.
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(file IN LISTS files)
  get_filename_component(folder "${DESTINATION}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SOURCE}/${file}" "${DESTINATION}/${file}" ONLY_IF_DIFFERENT)
endforeach()
