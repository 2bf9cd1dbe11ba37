# cpack -G DEB from this build: the package installs the program, the
# gzipped manual page and README, the changelog made from the project's
# history and the licence as Debian's machine-readable copyright file, and
# its control fields are filled in.
# Called with -DBUILD=<build dir> -DSOURCE=<source dir> -DOUT=<scratch dir>
# -DCPACK=<cpack>.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -G DEB -B "${OUT}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
file(GLOB packages "${OUT}/*.deb")
list(LENGTH packages count)
if(failed OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages (${failed}): ${said}")
endif()

function(dpkg_deb result)
  execute_process(COMMAND dpkg-deb ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE text)
  if(failed)
    message(FATAL_ERROR "dpkg-deb ${ARGN} failed")
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

dpkg_deb(listing -c ${packages})
foreach(path ./usr/bin/tarv ./usr/share/man/man1/tarv.1.gz ./usr/share/doc/tarv/copyright
             ./usr/share/doc/tarv/README.md.gz ./usr/share/doc/tarv/changelog.gz)
  string(FIND "${listing}" " ${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}:\n${listing}")
  endif()
endforeach()

dpkg_deb(fields -f ${packages})
foreach(field "Package: tarv" "Version: [0-9]" "Maintainer: tarv developers <tarv@example\\.org>"
              "Depends: .*libc6" "Depends: .*libstdc\\+\\+6" "Description: [^\n]*TARVREA\\.DAT"
              "\n [^\n]*record by record")
  if(NOT fields MATCHES "${field}")
    message(FATAL_ERROR "no control field matches '${field}':\n${fields}")
  endif()
endforeach()

# The unpacked page and README are the project's own, the copyright file
# holds its licence.
dpkg_deb(ignored -x ${packages} "${OUT}/root")
set(docs "${OUT}/root/usr/share/doc/tarv")
foreach(pair "${OUT}/root/usr/share/man/man1/tarv.1.gz=man/tarv.1" "${docs}/README.md.gz=README.md")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 packed)
  list(GET pair 1 original)
  get_filename_component(name "${original}" NAME)
  execute_process(COMMAND gzip -dc "${packed}" OUTPUT_FILE "${OUT}/${name}" RESULT_VARIABLE failed)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${name}"
                          "${SOURCE}/${original}" RESULT_VARIABLE differs)
  if(failed OR differs)
    message(FATAL_ERROR "${packed} is missing or differs from ${original}")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/copyright_check.cmake)
check_copyright("${docs}/copyright" "${SOURCE}/LICENSE")

# The changelog is one entry for this version in Debian's format, listing
# the project's newest commit (merges are not listed).
execute_process(COMMAND gzip -dc "${docs}/changelog.gz" OUTPUT_VARIABLE changelog
                RESULT_VARIABLE failed)
string(REGEX MATCH "Version: ([^\n]+)" ignored "${fields}")
set(version "${CMAKE_MATCH_1}")
if(failed OR NOT changelog MATCHES "^tarv \\(${version}\\) unstable; urgency=medium\n\n  \\* "
   OR NOT changelog MATCHES "\n -- tarv developers <tarv@example\\.org>  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [-+][0-9]+\n$")
  message(FATAL_ERROR "the changelog is not one entry for ${version}:\n${changelog}")
endif()
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE}" log -1 --no-merges --format=%s
                  OUTPUT_VARIABLE newest OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "[ \n]+" " " flat "${changelog}")
  string(FIND "${flat}" "* ${newest}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the changelog lacks the newest commit '${newest}':\n${changelog}")
  endif()
endif()
