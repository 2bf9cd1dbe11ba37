# Debian's copyright file in its machine-readable format, made from LICENSE
# at configure time: the notice line becomes the Copyright field and the
# permission text the licence, indented as the format wants.
function(tarv_copyright_file license out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${license}")
  file(STRINGS "${license}" lines ENCODING UTF-8)
  set(holder "")
  set(body "")
  set(started FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Copyright \\(c\\) (.*)$")
      set(holder "${CMAKE_MATCH_1}")
      set(started TRUE)
    elseif(started)
      if(line STREQUAL "")
        string(APPEND body " .\n")
      else()
        string(APPEND body " ${line}\n")
      endif()
    endif()
  endforeach()
  if(holder STREQUAL "")
    message(FATAL_ERROR "${license} holds no \"Copyright (c)\" line")
  endif()
  # The blank line after the notice opens the licence text.
  string(REGEX REPLACE "^ \\.\n" "" body "${body}")
  file(WRITE "${out}"
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: tarv\n"
       "\n"
       "Files: *\n"
       "Copyright: ${holder}\n"
       "License: Expat\n"
       "${body}")
endfunction()
