# Runs tolua++ on the module's package file and applies what the generator
# does not do itself:
#  - the hook header comes first, before tolua++.h, so that it can route
#    deletion of engine objects and pushes of them through our own helpers;
#  - the rules every module shares (ToluaRules.cmake);
#  - "delete" and the collectors mark the box of what they freed, and
#    objects are read so that a marked box is refused as an argument;
#  - StringItem's class variables are the engine's globals of those names.
get_filename_component(outdir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${outdir})
execute_process(COMMAND ${TOLUA} -n ZEL -o ${OUT}.tmp ${PKG} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tolua++ failed on ${PKG}")
endif()
file(READ ${OUT}.tmp code)
file(REMOVE ${OUT}.tmp)
include(${CMAKE_CURRENT_LIST_DIR}/ToluaRules.cmake)
zel_tolua_shared_rules()
# A script's delete and the class's collector mark the box they freed, and
# an object is read through zelbind::toObject, which refuses a marked box
# as an argument (ToluaHooks.h).
string(REPLACE "\n  Mtolua_delete(self);\n }" "\n  zelbind::deleteSelf(tolua_S,self);\n }" code "${code}")
string(REPLACE "\tMtolua_delete(self);\n\treturn 0;" "\tzelbind::collectSelf(tolua_S,self);\n\treturn 0;" code "${code}")
string(FIND "${code}" "Mtolua_delete(" unmarked)
if(NOT unmarked EQUAL -1)
  message(FATAL_ERROR "${PKG}: a delete the rules do not mark its box for")
endif()
string(REPLACE "tolua_tousertype(tolua_S," "zelbind::toObject(tolua_S," code "${code}")
string(REPLACE "StringItem::g_Default_" "g_Default_" code "${code}")
string(REPLACE "StringItem::Graphics_" "Graphics_" code "${code}")
# Every class gets the fast index metamethod once the module is registered
# (zelbind::fastenIndex in ToluaHooks.h).
string(REGEX MATCHALL "tolua_cclass\\(tolua_S,\"[^\"]+\",\"[^\"]+\"," classes "${code}")
set(fast_names "")
foreach(entry ${classes})
  string(REGEX REPLACE "^tolua_cclass\\(tolua_S,\"[^\"]+\",(\"[^\"]+\"),$" "\\1" name "${entry}")
  string(FIND "${fast_names}" "${name}," seen)
  if(seen EQUAL -1)
    string(APPEND fast_names "${name},")
  endif()
endforeach()
if(fast_names)
  string(REPLACE " tolua_endmodule(tolua_S);\n return 1;\n}"
         " tolua_endmodule(tolua_S);\n {\n  static const char* const fast[] = {${fast_names}};\n  zelbind::fastenIndex(tolua_S,fast,sizeof(fast)/sizeof(fast[0]));\n }\n return 1;\n}"
         code "${code}")
endif()
zel_tolua_cached_pushes()
file(WRITE ${OUT}.new "#include \"ZEL_Framework/framework/script/bindings/ToluaHooks.h\"\n${code}")
file(RENAME ${OUT}.new ${OUT})
