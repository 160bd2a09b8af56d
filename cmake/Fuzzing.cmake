# tarnwell_add_fuzzer(NAME SOURCE LIBRARIES <libs...> [CORPUS <seed dir>])
# Builds a libFuzzer target with ASan and UBSan and registers a short smoke run
# as a test labelled "fuzz"; the target tarnwell_fuzzers builds them all.
# Only does anything when the fuzzers are enabled and the compiler is clang.
function(tarnwell_add_fuzzer name source)
  cmake_parse_arguments(FUZZ "" "CORPUS" "LIBRARIES" ${ARGN})
  if(NOT TARNWELL_BUILD_FUZZERS OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  set(sanitizers -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  if(NOT TARGET tarnwell_fuzzers)
    add_custom_target(tarnwell_fuzzers)
  endif()
  add_executable(${name} ${source})
  add_dependencies(tarnwell_fuzzers ${name})
  # Line tables give a finding's stack its files and lines.
  target_compile_options(${name} PRIVATE ${sanitizers} -gline-tables-only)
  target_link_options(${name} PRIVATE ${sanitizers})
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES})
  # libFuzzer adds what it finds to its corpus folder: run it on a copy in the
  # build tree so that the seeds in the sources stay as written.
  set(corpus_args)
  if(FUZZ_CORPUS)
    set(corpus_copy ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(COPY ${FUZZ_CORPUS}/ DESTINATION ${corpus_copy})
    set(corpus_args ${corpus_copy})
  endif()
  add_test(NAME ${name}_smoke
           COMMAND ${name} -max_total_time=${TARNWELL_FUZZ_SECONDS} -print_final_stats=1 ${corpus_args})
  set_tests_properties(${name}_smoke PROPERTIES LABELS fuzz)
endfunction()
