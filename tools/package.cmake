# The package folder beside the executables (the build's app/ folder):
#   app/package/Resources/   assets/Resources/ copied as it stands, plus the generated
#                            Sound/*.wav, Atlas/UI.bytes (the UI atlas),
#                            Minigames/Jigsaw/*.png (the jigsaw's picture and pieces) and the
#                            character templates Json/<name>.json
#   app/package/assets/      the streaming-assets folder: the bundles "chosepanelicon"
#                            (the content atlas) and "modelpanelicon" (the model atlas)
#   app/settings/deployment.json
# The target `content` makes all of it, only from what changed; the game's and the
# tests' executables depend on it (wired at the end of the top-level configure).
set(CHARMAKER_APP_DIR ${CMAKE_BINARY_DIR}/app)
set(CHARMAKER_PACKAGE_DIR ${CHARMAKER_APP_DIR}/package CACHE INTERNAL "the built package folder")
set(_content_out ${CMAKE_BINARY_DIR}/content)
set(_package_res ${CHARMAKER_PACKAGE_DIR}/Resources)
set(_package_assets ${CHARMAKER_PACKAGE_DIR}/assets)
set(_settings_src ${PROJECT_SOURCE_DIR}/assets/settings/deployment.json)
set(_generated_resources Atlas/UI.bytes Sound/BGM.wav Sound/点击按钮.wav Sound/换装.wav
  Minigames/Jigsaw/picture.png
  Json/Ridad.json Json/Zodo.json Json/Rerer.json Json/Zaza.json Json/Vevedu.json)
foreach(i RANGE 8)
  list(APPEND _generated_resources Minigames/Jigsaw/piece${i}.png)
endforeach()

list(TRANSFORM _generated_resources PREPEND ${_package_res}/ OUTPUT_VARIABLE _generated_files)
set(_bundles)
if(CHARMAKER_CONTENT_FROM)
  # Another build of this tree already made the content (the ThreadSanitizer build
  # takes it from the regular one): copy it instead of drawing it again.
  set(_from ${CHARMAKER_CONTENT_FROM})
  set(_copy_cmds)
  foreach(f ${_generated_resources})
    list(APPEND _copy_cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different
         ${_from}/app/package/Resources/${f} ${_package_res}/${f})
  endforeach()
  add_custom_command(
    OUTPUT ${_content_out}/generated.stamp
    BYPRODUCTS ${_generated_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_content_out} ${_package_res}/Atlas ${_package_res}/Sound ${_package_res}/Minigames/Jigsaw ${_package_assets}
    ${_copy_cmds}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_from}/app/package/assets/chosepanelicon
            ${_from}/app/package/assets/modelpanelicon ${_package_assets}
    COMMAND ${CMAKE_COMMAND} -E touch ${_content_out}/generated.stamp
    DEPENDS ${_from}/content/generated.stamp
    COMMENT "Copying the content made by ${_from}"
    VERBATIM)
else()
  add_custom_command(
    OUTPUT ${_content_out}/generated.stamp
    BYPRODUCTS ${_generated_files} ${_content_out}/model-trims.json
    COMMAND charmaker-content --out ${_content_out} --resources ${_package_res}
    COMMAND ${CMAKE_COMMAND} -E touch ${_content_out}/generated.stamp
    DEPENDS charmaker-content
    COMMENT "Drawing the game's pictures, icons and UI sprites, making its sounds"
    VERBATIM)

  foreach(spec "chosepanelicon|Content|content|" "modelpanelicon|Model|model|--trims;${_content_out}/model-trims.json")
    string(REPLACE "|" ";" spec "${spec}")
    list(POP_FRONT spec bundle atlas folder)
    add_custom_command(
      OUTPUT ${_package_assets}/${bundle}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_package_assets}
      COMMAND charmaker-pack --key-setting bundleKey --settings ${_settings_src}
              --out ${_package_assets}/${bundle}
              --atlas Assets/Atlas/${atlas}.spriteatlas --images ${_content_out}/${folder} ${spec}
      DEPENDS charmaker-pack ${_content_out}/generated.stamp ${_settings_src}
      COMMENT "Packing the bundle ${bundle}"
      VERBATIM)
    list(APPEND _bundles ${_package_assets}/${bundle})
  endforeach()
endif()

# The authored resources, copied with their relative paths; files that left
# assets/Resources leave the package too (the generated ones stay).
file(GLOB_RECURSE _authored_resources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/Resources/*)
add_custom_command(
  OUTPUT ${_content_out}/resources.stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/assets/Resources -DDST=${_package_res}
          "-DKEEP=${_generated_resources}" -P ${CMAKE_CURRENT_SOURCE_DIR}/copy_resources.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${_content_out}/resources.stamp
  DEPENDS ${_authored_resources} ${_content_out}/generated.stamp
          ${CMAKE_CURRENT_SOURCE_DIR}/copy_resources.cmake
  COMMENT "Copying the packaged resources"
  VERBATIM)

add_custom_command(
  OUTPUT ${CHARMAKER_APP_DIR}/settings/deployment.json
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_settings_src}
          ${CHARMAKER_APP_DIR}/settings/deployment.json
  DEPENDS ${_settings_src}
  VERBATIM)

add_custom_target(content ALL DEPENDS ${_content_out}/generated.stamp ${_bundles}
  ${_content_out}/resources.stamp ${CHARMAKER_APP_DIR}/settings/deployment.json)

# Every executable under app/ and tests/ needs the package: wired once all of them exist.
function(_charmaker_depend_on_content dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      add_dependencies(${t} content)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    _charmaker_depend_on_content(${d})
  endforeach()
endfunction()
function(_charmaker_wire_content)
  foreach(dir app tests)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      _charmaker_depend_on_content(${PROJECT_SOURCE_DIR}/${dir})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _charmaker_wire_content)
