# cmake --install into a fresh prefix: the program in bin, the manual page,
# the README and the licence (as Debian's machine-readable copyright file)
# where they belong, and the installed program runs.
# Called with -DBUILD=<build dir> -DSOURCE=<source dir> -DPREFIX=<scratch dir>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed: ${failed}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/copyright_check.cmake)
check_copyright("${PREFIX}/share/doc/tarv/copyright" "${SOURCE}/LICENSE")

foreach(pair "share/man/man1/tarv.1=man/tarv.1" "share/doc/tarv/README.md=README.md")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 installed)
  list(GET pair 1 original)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${PREFIX}/${installed}"
                          "${SOURCE}/${original}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${installed} is missing or differs from ${original}")
  endif()
endforeach()

# With neither input nor output a terminal the program says so and ends
# with exit code 2, which shows that the installed binary is the program.
execute_process(COMMAND "${PREFIX}/bin/tarv" INPUT_FILE /dev/null RESULT_VARIABLE code
                OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT code EQUAL 2 OR NOT said MATCHES "needs a terminal")
  message(FATAL_ERROR "installed tarv ended with ${code}: ${said}")
endif()
