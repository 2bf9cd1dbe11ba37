# Runs at every build: writes the source of editor/commands/build_version.h's
# constants, touching the file only when its text changes, so that a build
# with nothing new compiles nothing.
# Called with -DSOURCE=<source dir> -DOUT=<file to write> -DVERSION=<version>.
set(checkout "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE}" describe --always --dirty
                  RESULT_VARIABLE failed OUTPUT_VARIABLE described ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Only a checkout of this project itself counts, not one that holds it.
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE}" rev-parse --show-prefix
                  RESULT_VARIABLE notGit OUTPUT_VARIABLE prefix ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed AND NOT notGit AND prefix STREQUAL "")
    set(checkout "${described}")
  endif()
endif()
set(text "// Made by cmake/build_version.cmake at build time.
#include \"editor/commands/build_version.h\"

namespace tarv::editor {

const char* ProjectVersion() {
    return \"${VERSION}\";
}

const char* ProjectCheckout() {
    return \"${checkout}\";
}

}  // namespace tarv::editor
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
