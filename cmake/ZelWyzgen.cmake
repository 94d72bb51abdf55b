# The Wyz structure generator (tools/wyzgen.py), for every layer that
# describes structures.
# Debian's Python 3 with its standard library only.
find_program(ZEL_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ZEL_PYTHON3 python3 REQUIRED)
set(WYZGEN ${CMAKE_SOURCE_DIR}/tools/wyzgen.py)
set(WYZGEN_OUT ${CMAKE_BINARY_DIR}/wyzgen)

# wyz_generate(<out-var> EMIT <emit...> [OUTDIR <folder>] DESCRIPTIONS <file.wyz...>)
# Generates the structure code of each description (named after its
# namespace) at build time into ${WYZGEN_OUT}/<folder>, included as
# "<folder>/<namespace>.h" (folder: client/Protocol unless given); <out-var>
# receives the generated files.
function(wyz_generate out)
  cmake_parse_arguments(A "" "OUTDIR" "EMIT;DESCRIPTIONS" ${ARGN})
  if(NOT A_OUTDIR)
    set(A_OUTDIR client/Protocol)
  endif()
  set(files)
  set(emits)
  foreach(e ${A_EMIT})
    list(APPEND emits --emit ${e})
  endforeach()
  foreach(d ${A_DESCRIPTIONS})
    get_filename_component(ns ${d} NAME_WE)
    set(outs)
    foreach(e ${A_EMIT})
      if(e STREQUAL "header")
        list(APPEND outs ${WYZGEN_OUT}/${A_OUTDIR}/${ns}.h)
      elseif(e STREQUAL "source")
        list(APPEND outs ${WYZGEN_OUT}/${A_OUTDIR}/${ns}.cpp)
      elseif(e STREQUAL "samples")
        list(APPEND outs ${WYZGEN_OUT}/${A_OUTDIR}/${ns}_samples.h ${WYZGEN_OUT}/${A_OUTDIR}/${ns}_samples.cpp)
      elseif(e STREQUAL "pkg")
        list(APPEND outs ${WYZGEN_OUT}/${A_OUTDIR}/${ns}.pkg)
      endif()
    endforeach()
    add_custom_command(OUTPUT ${outs}
      COMMAND ${ZEL_PYTHON3} ${WYZGEN} --out ${WYZGEN_OUT}/${A_OUTDIR} --prefix ${A_OUTDIR} ${emits} ${d}
      DEPENDS ${d} ${WYZGEN}
      COMMENT "Generating Wyz structures of ${ns}"
      VERBATIM)
    list(APPEND files ${outs})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# zel_samples_unoptimised(<generated files...>)
# The samples' fillers (*_samples.cpp among the files) in debug builds
# without optimisation, as the tests that call them are.
function(zel_samples_unoptimised)
  foreach(f ${ARGN})
    if(f MATCHES "_samples\\.cpp$")
      set_source_files_properties(${f} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Debug>:-O0>)
    endif()
  endforeach()
endfunction()
