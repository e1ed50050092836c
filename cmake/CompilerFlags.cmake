# Warnings on, and floating point that gives the same digits on every build:
# no contraction into fused multiply-add, no fast-math, no -march.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  # SSE arithmetic, never the x87 unit's extended intermediates
  add_compile_options(-mfpmath=sse)
endif()
if(TOVENKA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
