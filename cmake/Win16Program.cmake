# win16_program(<name>): a program of this tree from the folder that calls it. Its modules, every .cpp
# there but main.cpp, with the bitmaps of resources/ embedded as <name>_image_*, make the library
# <name>_modules (so tests link them without WinMain); main.cpp makes the executable <name>. A folder
# without modules or main.cpp is an error, never a program that silently is not built.
include(${CMAKE_CURRENT_LIST_DIR}/Embed.cmake)

function(win16_program name)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB bitmaps CONFIGURE_DEPENDS ${dir}/resources/*.bmp)
  embed_files(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_images.cpp SYMBOL ${name}_image FILES ${bitmaps})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(REMOVE_ITEM sources ${dir}/main.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${name}: no modules in ${dir}")
  endif()
  if(NOT EXISTS ${dir}/main.cpp)
    message(FATAL_ERROR "${name}: ${dir}/main.cpp is missing")
  endif()
  add_library(${name}_modules STATIC ${sources} ${CMAKE_CURRENT_BINARY_DIR}/${name}_images.cpp)
  target_include_directories(${name}_modules PUBLIC ${dir})
  target_link_libraries(${name}_modules PUBLIC wndlib)
  add_executable(${name} ${dir}/main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_modules)
endfunction()
