# Writes the dynamic list of what the programs export: the functions of theirs that the accessibility
# module calls back, which are the win16 calls (global C++ functions, named with a capital) among the
# module's undefined symbols. Nothing else of a program, its C++ runtime least of all, is exported.
# Usage: cmake -DNM=nm -DMODULE=libwin16_a11y.so -DOUTPUT=list -P program_symbols.cmake
execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${MODULE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "{\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^(_Z[0-9]+[A-Z][A-Za-z0-9_]*) ")
    string(APPEND text "  ${CMAKE_MATCH_1};\n")
  endif()
endforeach()
string(APPEND text "};\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
