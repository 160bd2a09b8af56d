# tarnwell_add_fuzzer(NAME SOURCE LIBRARIES <libs...> [CORPUS <dir>])
# Builds a libFuzzer target with ASan and UBSan and registers a short smoke run
# as a test labelled "fuzz". Only does anything when the fuzzers are enabled
# and the compiler is clang.
function(tarnwell_add_fuzzer name source)
  cmake_parse_arguments(FUZZ "" "CORPUS" "LIBRARIES" ${ARGN})
  if(NOT TARNWELL_BUILD_FUZZERS OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  set(sanitizers -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${sanitizers} -g)
  target_link_options(${name} PRIVATE ${sanitizers})
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES})
  set(corpus_args)
  if(FUZZ_CORPUS)
    set(corpus_args ${FUZZ_CORPUS})
  endif()
  add_test(NAME ${name}_smoke
           COMMAND ${name} -max_total_time=${TARNWELL_FUZZ_SECONDS} -print_final_stats=1 ${corpus_args})
  set_tests_properties(${name}_smoke PROPERTIES LABELS fuzz)
endfunction()
