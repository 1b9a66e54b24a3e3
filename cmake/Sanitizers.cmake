# QVDICT_SANITIZE=ON builds every target with AddressSanitizer (leak detection included) and
# UndefinedBehaviorSanitizer; any finding ends the process (scripts/test-sanitizers.sh).
option(QVDICT_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QVDICT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
