# Warnings and sanitizers shared by every target of the project.
function(brightloom_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion -Wnon-virtual-dtor -Wformat=2)
  if(BRIGHTLOOM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(BRIGHTLOOM_SANITIZE)
  add_compile_options(-fsanitize=${BRIGHTLOOM_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${BRIGHTLOOM_SANITIZE})
endif()
