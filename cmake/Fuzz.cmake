# QVDICT_FUZZ=ON builds the libFuzzer targets of fuzz/ (clang only). Every target is then built
# with the coverage the fuzzer steers by and with AddressSanitizer and UndefinedBehaviorSanitizer,
# any finding ending the process, so a fuzz build lives in a build directory of its own
# (scripts/fuzz.sh uses build-fuzz/).
option(QVDICT_FUZZ "Build the libFuzzer targets in fuzz/ (clang only; instruments every target)" OFF)
if(QVDICT_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "QVDICT_FUZZ needs clang (configure with CXX=clang++); the fuzz targets are left out")
  set(QVDICT_FUZZ OFF)
endif()
if(QVDICT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
