# The web build: the game compiled to WebAssembly with emscripten, drawn with WebGL2.
# Its libraries come from Debian's source packages, built once per machine by
# scripts/web-deps.sh into a cache outside the clone.
set(QV_WEB_DEPS "" CACHE PATH "Prefix of the web build's libraries (scripts/web-deps.sh)")
if(NOT QV_WEB_DEPS)
  if(DEFINED ENV{QV_WEB_DEPS})
    set(QV_WEB_DEPS "$ENV{QV_WEB_DEPS}/r2")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(QV_WEB_DEPS "$ENV{XDG_CACHE_HOME}/quorvane-web/r2")
  else()
    set(QV_WEB_DEPS "$ENV{HOME}/.cache/quorvane-web/r2")
  endif()
endif()
if(NOT EXISTS "${QV_WEB_DEPS}/.complete")
  message(FATAL_ERROR "The web libraries are missing in ${QV_WEB_DEPS}: run bash scripts/setup.sh")
endif()

# Threads for the workers the game starts; exceptions as the native build has them;
# tail calls for the coroutines' symmetric transfer.
set(QV_WEB_FLAGS -pthread -fexceptions -mtail-call)
add_compile_options(${QV_WEB_FLAGS})
add_link_options(${QV_WEB_FLAGS})
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/web/compat ${QV_WEB_DEPS}/include
  ${QV_WEB_DEPS}/include/SDL2 ${QV_WEB_DEPS}/include/freetype2 ${QV_WEB_DEPS}/include/harfbuzz ${QV_WEB_DEPS}/include/fribidi)
link_directories(${QV_WEB_DEPS}/lib)
set(QV_WEB_LIBS SDL2 harfbuzz freetype fribidi)

function(qv_web_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND all ${files})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Engine files that speak to a desktop's services; engine/web/ has the page's side.
set(QV_NATIVE_ONLY
  engine/platform/GeoClueLocation.cpp engine/platform/VideoEncoder.cpp
  engine/platform/ScreenRecorder.cpp engine/platform/Http.cpp engine/platform/SystemdReminders.cpp
  engine/net/EnetLink.cpp engine/render/GLWorkerContext.cpp)
qv_web_sources(ENGINE_SRC engine)
foreach(f ${QV_NATIVE_ONLY})
  list(REMOVE_ITEM ENGINE_SRC ${CMAKE_SOURCE_DIR}/${f})
endforeach()

qv_web_sources(PROTOCOL_SRC server/protocol)
add_library(qv_protocol STATIC ${PROTOCOL_SRC})
target_include_directories(qv_protocol PUBLIC ${CMAKE_SOURCE_DIR})

add_library(qv_engine STATIC ${ENGINE_SRC})
target_include_directories(qv_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qv_engine PUBLIC qv_protocol ${QV_WEB_LIBS})
target_compile_definitions(qv_engine PUBLIC QV_SOURCE_DIR="/qv")
# The same precompiled headers as the desktop build: files lean on them alike.
target_precompile_headers(qv_engine PRIVATE ${QV_PCH_STD})

qv_web_sources(GAME_SRC game)
add_library(qv_game STATIC ${GAME_SRC})
target_link_libraries(qv_game PUBLIC qv_engine qv_protocol pugixml)
target_precompile_headers(qv_game PRIVATE ${QV_PCH_STD} ${QV_PCH_ENGINE} game/state/Modules.h)

qv_web_sources(CONTENT_SRC content)
add_library(qv_content STATIC ${CONTENT_SRC})
target_link_libraries(qv_content PUBLIC qv_game)
# The page's file system holds the assets under the same paths the code asks for.
target_compile_definitions(qv_content PUBLIC QV_ASSET_DIR="/qv/assets")
target_precompile_headers(qv_content PRIVATE ${QV_PCH_STD} ${QV_PCH_ENGINE} game/state/Modules.h)

# --- the page ---
set(QV_PAGE_DIR ${CMAKE_BINARY_DIR}/web)
add_executable(quorvane apps/quorvane-web/main.cpp apps/quorvane/Options.cpp apps/quorvane/Summary.cpp)
target_link_libraries(quorvane PRIVATE qv_content)
set_target_properties(quorvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QV_PAGE_DIR} SUFFIX ".js")
# The fonts the game finds at Debian's paths on a desktop, packed at the same paths.
set(QV_PAGE_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
  /usr/share/fonts/truetype/nanum/NanumGothic.ttf /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf)
set(QV_PAGE_PACK "--preload-file=${CMAKE_SOURCE_DIR}/assets@/qv/assets")
foreach(f ${QV_PAGE_FONTS})
  list(APPEND QV_PAGE_PACK "--preload-file=${f}@${f}")
endforeach()
target_link_options(quorvane PRIVATE
  # The game runs on a worker of its own (see its main) and draws on the canvas there.
  -sPTHREAD_POOL_SIZE=10 -sOFFSCREENCANVAS_SUPPORT=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sINITIAL_MEMORY=268435456 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=8388608
  -sDEFAULT_PTHREAD_STACK_SIZE=4194304
  -sFETCH=1 -lwebsocket.js -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=1
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency
  --js-library=${CMAKE_SOURCE_DIR}/apps/quorvane-web/runtime.js
  -sENVIRONMENT=web,worker,node
  ${QV_PAGE_PACK})
set_property(TARGET quorvane APPEND PROPERTY LINK_DEPENDS ${QV_PAGE_FONTS}
  ${CMAKE_SOURCE_DIR}/apps/quorvane-web/runtime.js)
# The page around the game.
foreach(f index.html)
  configure_file(${CMAKE_SOURCE_DIR}/apps/quorvane-web/page/${f} ${QV_PAGE_DIR}/${f} COPYONLY)
endforeach()
