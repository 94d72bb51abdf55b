# What the generator does not do itself, shared by the engine's module
# (ToluaGenerate.cmake) and the game's (client/Script/ToluaModule.cmake);
# each applies these to the tolua++ output in `code` after its own rules:
#  - LUA_FUNCTION arguments are checked as script functions and turned into
#    handler ids by the script registries;
#  - every push of an object goes through zelbind::push (engine objects are
#    tracked, so their death clears the script's box), and what the create,
#    copy and other factory functions return through pushMade: counted, the
#    script's to collect;
#  - vector element access and pop_back are checked against the size;
#  - the checked forms named zelbind_chk_... (ToluaHooks.h) are called as
#    free functions with the Lua state first, and self errors name the Lua
#    function, not the checked form;
#  - calls named zelbind_nn_... become the nil check of their object
#    arguments followed by the call of the same name;
#  - a field accessor checks that self is of its class (zelbind::checkSelf),
#    so one reached through another class's ".get" or ".set" table never
#    reads or writes through the wrong type, and takes the object the fast
#    index vouched for without reading the box again; so does an element access of
#    a const self (zelbind::isConstSelf), at the same cost;
#  - object arguments are tested by the box's class name first, then by
#    tolua's earlier yes for the box's class, then by tolua's test
#    (zelbind::isUserType); a class table argument by its address first
#    (zelbind::isUserTable);
#  - a script number taken into an integer (an argument at any slot, a
#    member, an enum, an array index) is truncated toward zero and
#    saturated at its type's range, NaN 0 (zelbind::toInt32 and its
#    siblings): signed ones keep their sign, unsigned ones clamp at 0, long
#    ones saturate at their width, 16- and 8-bit ones keep the low bits of
#    the 32-bit value.
macro(zel_tolua_shared_rules)
  # (One rule per spelling: CMake refuses a reference to an optional group
  # that did not take part in the match.)
  foreach(spelling "unsigned int" "unsigned")
    string(REGEX REPLACE "\\(\\(${spelling}\\)  tolua_tonumber\\(tolua_S,([0-9]+),([^)]*)\\)\\)"
           "zelbind::toUint32(tolua_tonumber(tolua_S,\\1,\\2))" code "${code}")
  endforeach()
  string(REGEX REPLACE "\\(\\((const )?int\\)  tolua_tonumber\\(tolua_S,([0-9]+),([^)]*)\\)\\)"
         "zelbind::toInt32(tolua_tonumber(tolua_S,\\2,\\3))" code "${code}")
  string(REGEX REPLACE "\\(\\(([A-Za-z_][A-Za-z0-9_:]*)\\) \\(int\\)  tolua_tonumber\\(tolua_S,([0-9]+),([^)]*)\\)\\)"
         "((\\1) zelbind::toInt32(tolua_tonumber(tolua_S,\\2,\\3)))" code "${code}")
  string(REGEX REPLACE "tolua_index = \\(int\\)tolua_tonumber\\(tolua_S,([0-9]+),([^)]*)\\);"
         "tolua_index = zelbind::toInt32(tolua_tonumber(tolua_S,\\1,\\2));" code "${code}")
  foreach(spelling "unsigned long long" "long long" "unsigned long" "long")
    string(REGEX REPLACE "\\(\\(${spelling}\\)  tolua_tonumber\\(tolua_S,([0-9]+),([^)]*)\\)\\)"
           "zelbind::toLong<${spelling}>(tolua_tonumber(tolua_S,\\1,\\2))" code "${code}")
  endforeach()
  foreach(narrow "unsigned short" "short" "unsigned char" "signed char" "char")
    string(REGEX REPLACE "\\(\\(${narrow}\\)  tolua_tonumber\\(tolua_S,([0-9]+),([^)]*)\\)\\)"
           "static_cast<${narrow}>(zelbind::toInt32(tolua_tonumber(tolua_S,\\1,\\2)))" code "${code}")
  endforeach()
  string(REGEX REPLACE "(static int tolua_[gs]et_[A-Za-z0-9_]+\\(lua_State\\* tolua_S\\)\n{\n  )([A-Za-z_][A-Za-z0-9_]*)\\* self = \\(([A-Za-z_][A-Za-z0-9_]*)\\*\\)  tolua_tousertype\\(tolua_S,1,0\\);"
         "\\1\\2* self = zelbind::checkSelf(tolua_S,\"\\2\") ? (\\3*) zelbind::g_vouchedObject : (\\3*)  tolua_tousertype(tolua_S,1,0);" code "${code}")
  string(REGEX REPLACE "(_geti[0-9]+\\(lua_State\\* tolua_S\\)\n{\n(#ifndef TOLUA_RELEASE\n)? tolua_Error tolua_err;\n if \\(\n     !)tolua_isusertype\\(tolua_S,1,(\"const [^\"]+\"),0,&tolua_err\\)"
         "\\1zelbind::isConstSelf(tolua_S,\\3,&tolua_err)" code "${code}")
  string(REGEX REPLACE "(_geti[0-9]+\\(lua_State\\* tolua_S\\)\n{\n(#ifndef TOLUA_RELEASE\n)? tolua_Error tolua_err;\n if \\(\n     !)tolua_isusertype\\(tolua_S,1,(\"[^\"]+\"),0,&tolua_err\\)"
         "\\1zelbind::isSelf(tolua_S,\\3,&tolua_err)" code "${code}")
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
  string(REGEX REPLACE "zelbind_chk_([A-Za-z0-9_]+)\\(" "zelbind_chk_\\1(tolua_S," code "${code}")
  string(REGEX REPLACE "self->zelbind_nn_([A-Za-z]+)\\(([^)]*)\\)"
         "(zelbind::requireObjects(tolua_S,\"\\1\",\\2), self->\\1(\\2))" code "${code}")
  string(REGEX REPLACE "([A-Za-z_]+)::zelbind_nn_([A-Za-z]+)\\(([^)]*)\\)"
         "(zelbind::requireObjects(tolua_S,\"\\2\",\\3), \\1::\\2(\\3))" code "${code}")
  string(REGEX REPLACE "in function 'zelbind_(chk_|nn_)?([A-Za-z0-9]+)'" "in function '\\2'" code "${code}")
  string(REPLACE "tolua_isusertype(tolua_S," "zelbind::isUserType(tolua_S," code "${code}")
  string(REPLACE "tolua_isusertable(tolua_S," "zelbind::isUserTable(tolua_S," code "${code}")
endmacro()

# Applied last (the game's rules match tolua's own push and collection
# calls): every remaining push and collection registration goes through the
# class cache of the script registries (zelbind::pushBox, zelbind::collect).
macro(zel_tolua_cached_pushes)
  string(REPLACE "tolua_pushusertype(tolua_S," "zelbind::pushBox(tolua_S," code "${code}")
  string(REPLACE "tolua_register_gc(tolua_S," "zelbind::collect(tolua_S," code "${code}")
endmacro()
