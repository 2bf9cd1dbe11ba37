# cpack -G DEB from this build: the package installs the program, the
# gzipped manual page and the licence as Debian's copyright file, and its
# control fields are filled in.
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
foreach(path ./usr/bin/tarv ./usr/share/man/man1/tarv.1.gz ./usr/share/doc/tarv/copyright)
  string(FIND "${listing}" " ${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}:\n${listing}")
  endif()
endforeach()

dpkg_deb(fields -f ${packages})
foreach(field "Package: tarv" "Version: [0-9]" "Maintainer: tarv developers <tarv@localhost>"
              "Depends: .*libc6" "Depends: .*libstdc\\+\\+6" "Description: [^\n]*TARVREA\\.DAT"
              "\n [^\n]*record by record")
  if(NOT fields MATCHES "${field}")
    message(FATAL_ERROR "no control field matches '${field}':\n${fields}")
  endif()
endforeach()

# The unpacked page and copyright are the project's own.
dpkg_deb(ignored -x ${packages} "${OUT}/root")
execute_process(COMMAND gzip -dc "${OUT}/root/usr/share/man/man1/tarv.1.gz"
                OUTPUT_FILE "${OUT}/tarv.1" RESULT_VARIABLE failed)
foreach(pair "${OUT}/tarv.1=man/tarv.1" "${OUT}/root/usr/share/doc/tarv/copyright=LICENSE")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 unpacked)
  list(GET pair 1 original)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${unpacked}"
                          "${SOURCE}/${original}" RESULT_VARIABLE differs)
  if(failed OR differs)
    message(FATAL_ERROR "${unpacked} is missing or differs from ${original}")
  endif()
endforeach()
