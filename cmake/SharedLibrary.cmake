# How the shared library meets its host: exactly the public names go out,
# and its calls into the host's libraries are left for the host to answer.
include_guard(GLOBAL)

set(LABLOOKUP_WINDOWS_HOST_IMPORTS "" CACHE STRING
    "Windows: import libraries of the host's own DLLs; empty links the stand-in screen DLL and an import library made from cmake/labhost_store.def")

# Links `target` with the import libraries of the stand-in host: the screen
# DLL's own and one made from labhost_store.def for the rest. Files, not
# targets: the installed package must not ask for our stand-ins.
function(lablookup_link_stand_in_imports target)
  set(def ${PROJECT_SOURCE_DIR}/cmake/labhost_store.def)
  set(store_imports ${CMAKE_BINARY_DIR}/host-imports/liblabhost_store.dll.a)
  add_custom_command(OUTPUT ${store_imports}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host-imports
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --output-lib ${store_imports}
    DEPENDS ${def}
    COMMENT "Import library of the host's libraries from labhost_store.def"
    VERBATIM)
  add_custom_target(labhost_store_imports DEPENDS ${store_imports})
  add_dependencies(${target} labhost_store_imports labhost_screen)
  target_link_libraries(${target} PRIVATE $<TARGET_LINKER_FILE:labhost_screen> ${store_imports})
endfunction()

# ELF: the host's functions stay undefined in the library and are bound at
# load time to the ones the host process already has, so the installed
# library names none of our stand-ins as a dependency. All at load time
# (-z now): a host that lacks one fails to load the library, not mid-lookup.
# A version script keeps every other name local.
# PE: every import must name its DLL when the DLL is linked, so the library
# links the host's import libraries; dllexport on the public declarations
# alone selects the export table.
function(lablookup_shared_library target)
  if(WIN32)
    # lablookup.dll, as a host loads it by name; the import library keeps
    # the lib prefix so that -llablookup finds it.
    set_target_properties(${target} PROPERTIES PREFIX "")
    if(LABLOOKUP_WINDOWS_HOST_IMPORTS)
      target_link_libraries(${target} PRIVATE ${LABLOOKUP_WINDOWS_HOST_IMPORTS})
    else()
      lablookup_link_stand_in_imports(${target})
    endif()
  else()
    set(map ${PROJECT_SOURCE_DIR}/lookups/exports.map)
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}" "LINKER:-z,now")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()
