# win16_wrap(<target> <linker name>...): the test target wraps these platform calls (--wrap), after a
# configure-time check that each name is a function win16.h declares with exactly those parameters: a
# call renamed or given other parameters fails the configuration instead of leaving a spy that never
# runs (the linker says nothing about a --wrap of a symbol no one defines).
find_program(WIN16_CXXFILT c++filt REQUIRED)

function(win16_wrap target)
  set(source "#include \"win16.h\"\n")
  string(APPEND source "template <class... A> struct With {\n")
  string(APPEND source "    template <class R> static constexpr auto Pick(R (*f)(A...)) { return f; }\n};\n")
  set(index 0)
  foreach(symbol ${ARGN})
    execute_process(COMMAND ${WIN16_CXXFILT} ${symbol} OUTPUT_VARIABLE signature OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT signature MATCHES "^([A-Za-z_][A-Za-z_0-9]*)\\((.*)\\)$")
      message(FATAL_ERROR "${target}: --wrap=${symbol} is not the linker name of a plain function")
    endif()
    string(APPEND source "[[maybe_unused]] static auto wrapped${index} = With<${CMAKE_MATCH_2}>::Pick(&${CMAKE_MATCH_1});  // ${signature}\n")
    math(EXPR index "${index} + 1")
    target_link_options(${target} PRIVATE "LINKER:--wrap=${symbol}")
  endforeach()
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  try_compile(declared SOURCE_FROM_CONTENT wrapped_calls.cpp "${source}"
              CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}/platform/include"
              CXX_STANDARD 20 OUTPUT_VARIABLE output)
  if(NOT declared)
    message(FATAL_ERROR "${target}: a --wrap names a call win16.h does not declare so:\n${source}\n${output}")
  endif()
endfunction()
