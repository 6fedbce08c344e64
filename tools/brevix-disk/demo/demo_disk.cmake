# The demo install disk, made at build time from the freshly built Drillo: the program as DRILLO.EX_,
# its help file and the sample card lists with their bitmaps and sounds (as far as they exist),
# compressed by brevix-disk, and a format 1.2 script that installs them into C:\QUIZZLE, makes the
# "Quizzle" group with an item for Drillo and writes Drillo's colours into its drillo.ini. The disk is
# checked with brevix-disk check as it is made.
set(demo_disk ${CMAKE_BINARY_DIR}/demo/disk)
set(demo_inputs $<TARGET_FILE:drillo>=DRILLO.EXE)
set(demo_depends drillo)
set(demo_names DRILLO.EXE)
if(EXISTS ${PROJECT_SOURCE_DIR}/drillo/drillo.hlp)
  list(APPEND demo_inputs ${PROJECT_SOURCE_DIR}/drillo/drillo.hlp=DRILLO.HLP)
  list(APPEND demo_depends ${PROJECT_SOURCE_DIR}/drillo/drillo.hlp)
  list(APPEND demo_names DRILLO.HLP)
endif()
file(GLOB demo_samples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/samples/*)
foreach(sample ${demo_samples})
  get_filename_component(name ${sample} NAME)
  string(TOUPPER ${name} name)
  if(IS_DIRECTORY ${sample} OR NOT name MATCHES "\\.(CRD|BMP|WAV)$")
    continue()
  endif()
  # An 8.3 name: at most eight characters, a dot, at most three.
  if(NOT name MATCHES "^[A-Z0-9_~-]+\\.[A-Z][A-Z]?[A-Z]?$" OR name MATCHES "^[^.][^.][^.][^.][^.][^.][^.][^.][^.]")
    message(STATUS "demo disk: ${name} is no 8.3 name, left out")
    continue()
  endif()
  list(APPEND demo_inputs ${sample}=${name})
  list(APPEND demo_depends ${sample})
  list(APPEND demo_names ${name})
endforeach()

set(demo_outputs ${demo_disk}/BREVIX.INI)
set(demo_lines)
foreach(name ${demo_names})
  string(REGEX REPLACE ".$" "_" compressed ${name})
  list(APPEND demo_outputs ${demo_disk}/${compressed})
  list(APPEND demo_lines ${compressed})
endforeach()
# The script from its template (not configure_file: the macros look like its @VAR@ references).
list(LENGTH demo_lines file_count)
string(JOIN "\n" file_lines ${demo_lines})
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/demo/brevix.ini.in demo_script)
string(REPLACE "%FILE_COUNT%" "${file_count}" demo_script "${demo_script}")
string(REPLACE "%FILE_LINES%" "${file_lines}" demo_script "${demo_script}")
string(REPLACE "\n" "\r\n" demo_script "${demo_script}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/demo_brevix.ini.new "${demo_script}")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/demo_brevix.ini.new ${CMAKE_CURRENT_BINARY_DIR}/demo_brevix.ini COPYONLY)

add_custom_command(OUTPUT ${demo_outputs}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${demo_disk}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_disk}
  COMMAND brevix-disk compress -o ${demo_disk} ${demo_inputs}
  COMMAND brevix-disk script ${CMAKE_CURRENT_BINARY_DIR}/demo_brevix.ini ${demo_disk}/BREVIX.INI
  COMMAND brevix-disk check ${demo_disk}
  DEPENDS brevix-disk ${demo_depends} ${CMAKE_CURRENT_BINARY_DIR}/demo_brevix.ini
  COMMENT "Making the demo install disk in ${demo_disk}"
  VERBATIM)
add_custom_target(demo_disk ALL DEPENDS ${demo_outputs})
