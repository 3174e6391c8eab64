# Every folder of engine/ and game/ is one static library named after it (engine_core,
# engine_physics, game_terrain, ...), declared by that folder's CMakeLists.txt with
#   dirtline_module(<name> DEPENDS <targets...>)
# so a module and its tests can be built alone: cmake --build build --target tests_engine_physics
function(dirtline_module name)
  cmake_parse_arguments(M "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${STB_INCLUDE_DIR})
    target_compile_definitions(${name} PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
    target_link_libraries(${name} PUBLIC ${M_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${STB_INCLUDE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY DIRTLINE_MODULES ${name})
endfunction()
