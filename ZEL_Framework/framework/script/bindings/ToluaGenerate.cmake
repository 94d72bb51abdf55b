# Runs tolua++ on the module's package file and applies what the generator
# does not do itself, all in one place:
#  - the hook header comes first, before tolua++.h, so that it can route
#    deletion of engine objects and pushes of them through our own helpers;
#  - LUA_FUNCTION arguments are checked as script functions and turned into
#    handler ids by the script registries;
#  - what the create, copy and other factory functions return goes
#    through pushMade: counted, the script's to collect;
#  - vector element access and pop_back are checked against the size;
#  - the checked forms named zelbind_chk_... (ToluaHooks.h) are called as
#    free functions with the Lua state first, and self errors name the Lua
#    function, not the checked form;
#  - calls named zelbind_nn_... become the nil check of their object
#    arguments followed by the engine call of the same name;
#  - StringItem's class variables are the engine's globals of those names.
get_filename_component(outdir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${outdir})
execute_process(COMMAND ${TOLUA} -n ZEL -o ${OUT}.tmp ${PKG} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tolua++ failed on ${PKG}")
endif()
file(READ ${OUT}.tmp code)
file(REMOVE ${OUT}.tmp)
string(REGEX REPLACE "\\(tolua_isvaluenil\\(tolua_S,([0-9]+),&tolua_err\\) \\|\\| !tolua_isusertype\\(tolua_S,[0-9]+,\"LUA_FUNCTION\",0,&tolua_err\\)\\)"
       "(tolua_isvaluenil(tolua_S,\\1,&tolua_err) || !toluaref_isfunction(tolua_S,\\1,&tolua_err))" code "${code}")
string(REGEX REPLACE "\\*\\(\\(LUA_FUNCTION\\*\\)  tolua_tousertype\\(tolua_S,([0-9]+),0\\)\\)"
       "toluaref_ref_function(tolua_S,\\1,0)" code "${code}")
string(REPLACE "tolua_pushusertype(tolua_S,(void*)" "zelbind::push(tolua_S," code "${code}")
string(REGEX REPLACE "((::|self->|zelbind_|zelbind_chk_)(create[A-Za-z]*|copy|copyWithZone|pauseAllTargets[A-Za-z]*|timerWithScriptHandler)\\([^\n]*\n *)zelbind::push\\("
       "\\1zelbind::pushMade(" code "${code}")
string(REPLACE "self->operator[](index)" "zelbind::at(tolua_S,*self,index)" code "${code}")
string(REPLACE "self->pop_back();" "zelbind::popBack(tolua_S,*self);" code "${code}")
string(REGEX REPLACE "[A-Za-z_]+::zelbind_chk_" "zelbind_chk_" code "${code}")
string(REGEX REPLACE "zelbind_chk_([A-Za-z_]+)\\(" "zelbind_chk_\\1(tolua_S," code "${code}")
string(REGEX REPLACE "self->zelbind_nn_([A-Za-z]+)\\(([^)]*)\\)"
       "(zelbind::requireObjects(tolua_S,\"\\1\",\\2), self->\\1(\\2))" code "${code}")
string(REGEX REPLACE "([A-Za-z_]+)::zelbind_nn_([A-Za-z]+)\\(([^)]*)\\)"
       "(zelbind::requireObjects(tolua_S,\"\\2\",\\3), \\1::\\2(\\3))" code "${code}")
string(REGEX REPLACE "in function 'zelbind_(chk_|nn_)?([A-Za-z]+)'" "in function '\\2'" code "${code}")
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
file(WRITE ${OUT}.new "#include \"ZEL_Framework/framework/script/bindings/ToluaHooks.h\"\n${code}")
file(RENAME ${OUT}.new ${OUT})
