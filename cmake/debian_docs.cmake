# Runs inside cpack once the files are staged: the documentation folder gets
# the changelog made from the project's git history (a native package's
# changelog.gz, in Debian's changelog format) and the README compressed, as
# Debian keeps its documents (gzip -9n: no name or time stamp inside).
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_DIRECTORY}/*")
list(FILTER staged INCLUDE REGEX "/share/doc/tarv/copyright$")
if(NOT staged)
  message(FATAL_ERROR "no share/doc/tarv/copyright staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
list(GET staged 0 copyright)
get_filename_component(docs "${copyright}" DIRECTORY)

# One entry for this version: every commit's subject, oldest first, as a
# bullet that git wraps at 78 columns; the entry is dated by the newest
# commit.
set(items "")
set(when "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CPACK_TARV_SOURCE_DIR}" log --reverse
                          --no-merges "--format=%w(78,2,4)* %s"
                  RESULT_VARIABLE failed OUTPUT_VARIABLE items ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CPACK_TARV_SOURCE_DIR}" log -1 --format=%cD
                  RESULT_VARIABLE failedDate OUTPUT_VARIABLE when ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR failedDate)
    set(items "")
    set(when "")
  endif()
endif()
if(items STREQUAL "")
  set(items "  * Built from a source tree without its git history.\n")
endif()
if(when STREQUAL "")
  string(TIMESTAMP when "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
file(WRITE "${docs}/changelog"
     "tarv (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n${items}\n"
     " -- ${CPACK_PACKAGE_CONTACT}  ${when}\n")

foreach(document "${docs}/changelog" "${docs}/README.md")
  execute_process(COMMAND gzip -9nf "${document}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${document}")
  endif()
endforeach()
