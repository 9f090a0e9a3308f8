# Warnings on every target the project defines, as errors unless
# PELLIMORE_WERROR is OFF (for trying a new compiler, say; CI keeps it ON).
set(PELLIMORE_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override
    -Wno-unused-parameter)
if(PELLIMORE_WERROR)
  list(APPEND PELLIMORE_WARNINGS -Werror)
endif()

# pellimore_apply_warnings(DIR): every compiled target defined in DIR and below.
function(pellimore_apply_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE ${PELLIMORE_WARNINGS})
      # Code we vendor but do not write (third_party/) lists the warnings it
      # trips and keeps upstream's text; those are off for that target alone.
      get_target_property(relaxed ${target} PELLIMORE_RELAXED_WARNINGS)
      if(relaxed)
        target_compile_options(${target} PRIVATE ${relaxed})
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    pellimore_apply_warnings(${sub})
  endforeach()
endfunction()
