# wr745n_warnings: the project's warning flags, linked privately by each of
# its own targets so that nothing that consumes them inherits the flags.
add_library(wr745n_warnings INTERFACE)
target_compile_options(wr745n_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  $<$<BOOL:${WR745N_WERROR}>:-Werror>)
