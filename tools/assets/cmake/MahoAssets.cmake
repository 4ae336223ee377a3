# Rules that turn asset sources into files under MAHO_RESOURCES_DIR; included by assets/<kind>/CMakeLists.txt.
include_guard(GLOBAL)

# maho_asset_sheet(<sheet> <svg>...): <sheet>.plist and <sheet>.png from one SVG per frame.
function(maho_asset_sheet sheet)
  set(plist ${MAHO_RESOURCES_DIR}/${sheet}.plist)
  set(png ${MAHO_RESOURCES_DIR}/${sheet}.png)
  add_custom_command(OUTPUT ${plist} ${png}
    COMMAND maho-sheet sheet ${plist} ${png} ${ARGN}
    DEPENDS maho-sheet ${ARGN}
    COMMENT "Packing the sprite sheet ${sheet}" VERBATIM)
  add_custom_target(sheet_${sheet} DEPENDS ${plist} ${png})
  add_dependencies(resources sheet_${sheet})
endfunction()

# maho_asset_images(<target> <source folder> [EXCLUDE <subfolder>...]): every <folder>/**.svg as
# resources/**.png, except those under the excluded subfolders (built some other way).
function(maho_asset_images target folder)
  cmake_parse_arguments(MAI "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS ${folder}/*.svg)
  foreach(sub ${MAI_EXCLUDE})
    list(FILTER svgs EXCLUDE REGEX "^${folder}/${sub}/")
  endforeach()
  list(SORT svgs)
  set(outputs)
  foreach(svg ${svgs})
    file(RELATIVE_PATH rel ${folder} ${svg})
    string(REGEX REPLACE "\\.svg$" ".png" rel ${rel})
    set(out ${MAHO_RESOURCES_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND maho-sheet image ${svg} ${out}
      DEPENDS maho-sheet ${svg}
      COMMENT "Rasterising ${rel}" VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
  add_dependencies(resources ${target})
endfunction()

# maho_asset_copy_tree(<target> <source folder> <resource folder>): text assets copied as they are.
function(maho_asset_copy_tree target folder dest)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
  list(FILTER files EXCLUDE REGEX "/CMakeLists\\.txt$")
  list(SORT files)
  set(outputs)
  foreach(src ${files})
    file(RELATIVE_PATH rel ${folder} ${src})
    set(out ${MAHO_RESOURCES_DIR}/${dest}/${rel})
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
      DEPENDS ${src} VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
  add_dependencies(resources ${target})
endfunction()
