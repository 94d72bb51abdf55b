# Runs tolua++ on a game binding package (MODULE names the module) and
# applies what the generator does not do itself (the helpers are in the
# engine's hook header and client/Script/ToluaGameHooks.h):
#  - first the rules the engine's module shares (handler ids, tracked
#    pushes, the zelbind_chk_ and zelbind_nn_ forms: ToluaRules.cmake);
#  - integer members and arguments (every slot) take a script number with
#    saturation, as the engine's module does (ToluaRules.cmake);
#  - vector positions saturate to unsigned 32 bits, and element access and
#    pop_back are checked against the size;
#  - structure, vector and map members are pushed as views that their
#    owner's collection clears (and, for a tracked record, its native
#    owner's freeing of it), and an object argument that was cleared so
#    is refused instead of read;
#  - a nil string stores the empty string;
#  - in the protocol module a list element is borrowed: its box finds it
#    again on each use (every object argument is read through
#    zelgamebind::toObject), and members of a borrowed element are
#    borrowed too; in the game modules an object element is copied, a
#    pointer element is the record it points to, whose death clears the
#    script's box; a map entry read out is copied once, into a box that
#    holds the copy;
#  - collector-only classes of the member list (MEMBERS, when given) keep
#    their collector but get no "delete";
#  - a read-only variable raises an error when a script assigns it;
#  - an object argument that its member reads without a test (the
#    zelbind_nn_ forms) refuses nil with the no-match error;
#  - "delete" of a model that the model registry holds raises an error;
#  - "delete" refuses a borrowed element, takes a script-owned object out
#    of the collection and clears the script's box of what it deleted; the
#    collector clears it too, and called by a script on what the
#    collection does not own it is a delete;
#  - a notice record's pointer set by a script notes its type name;
#  - every class reaches all its bases' bases, whatever the order of
#    registration, and classes without a base get a faster index
#    metamethod of the same lookups (zelbind::fastenIndex), which reads a
#    plain number or flag member by the getter's lean form
#    (zelbind::learnFieldRead);
#  - the build fails where a script-owned object would be left to the
#    runtime's default collector, which calls free().
get_filename_component(outdir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${outdir})
execute_process(COMMAND ${TOLUA} -n ${MODULE} -o ${OUT}.tmp ${PKG} RESULT_VARIABLE rc OUTPUT_VARIABLE said
                ERROR_VARIABLE said)
# The sound names are global variables by design: tolua++'s note that a
# global costs a look-up says nothing to fix. Anything else it says is shown.
string(REGEX REPLACE "\n?\\*\\* tolua warning: Mapping variable to global may degrade performance\\.\n?" "" said "${said}")
string(STRIP "${said}" said)
if(NOT said STREQUAL "")
  message("${said}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tolua++ failed on ${PKG}")
endif()
file(READ ${OUT}.tmp code)
file(REMOVE ${OUT}.tmp)
include(${CMAKE_CURRENT_LIST_DIR}/../../ZEL_Framework/framework/script/bindings/ToluaRules.cmake)
zel_tolua_shared_rules()
# A nil the member would read refuses with the no-match error here.
string(REPLACE "(zelbind::requireObjects(tolua_S," "(zelgamebind::requireObjects(tolua_S," code "${code}")
string(REPLACE "int index = zelbind::toInt32(tolua_tonumber(tolua_S,2,0));" "int index = zelbind::toPosition(tolua_tonumber(tolua_S,2,0));" code "${code}")
string(REPLACE "tolua_tocppstring(tolua_S,2,0)" "tolua_tocppstring(tolua_S,2,\"\")" code "${code}")
string(REPLACE "zelbind::push(tolua_S,&self->" "zelgamebind::pushMemberOf(tolua_S,self,(void*)&self->" code "${code}")
# A read-only variable refuses an assignment instead of keeping it beside
# the object, where a later read would find it.
string(REGEX REPLACE "tolua_variable\\(tolua_S,\"([A-Za-z0-9_]+)\",(tolua_get_[A-Za-z0-9_]+),NULL\\)"
       "tolua_variable(tolua_S,\"\\1\",\\2,zelgamebind::refuseAssignment)" code "${code}")
# A notice record's pointer stored by a script keeps the type name it came
# with, for the operations that read the pointer as a list.
string(REGEX REPLACE "self->(addData|deleteData|updateData) = \\(\\(void\\*\\)  tolua_touserdata\\(tolua_S,2,0\\)\\)"
       "self->\\1 = zelgamebind::notedPointer(tolua_S,\"\\1\")" code "${code}")
# Bases registered after their derived classes still reach them all.
string(REPLACE " tolua_endmodule(tolua_S);\n return 1;\n}" " tolua_endmodule(tolua_S);\n zelgamebind::closeSupers(tolua_S);\n return 1;\n}"
       code "${code}")
string(REGEX REPLACE "\\*\\(\\(([A-Za-z_][A-Za-z0-9_<>,]*)\\*\\)  tolua_tousertype\\(tolua_S,([0-9]+),0\\)\\)"
       "zelgamebind::deref<\\1>(tolua_S,\\2)" code "${code}")
string(REPLACE "self->operator[](index)" "zelbind::at(tolua_S,*self,index)" code "${code}")
string(REPLACE "self->pop_back();" "zelbind::popBack(tolua_S,*self);" code "${code}")
# A map entry (and in the game modules an object element) is copied once,
# into a box that holds it; a protocol list's element is borrowed
# (ToluaGameHooks.h).
string(REGEX REPLACE "(const )?([A-Za-z_][A-Za-z0-9_<>,]*) tolua_ret = \\((const )?[A-Za-z_][A-Za-z0-9_<>,]*\\)  (zelbind::at\\(tolua_S,\\*self,index\\)|self->operator\\[\\]\\(key\\));"
       "const \\2& tolua_ret = \\4;" code "${code}")
string(REGEX REPLACE "void\\* tolua_obj = Mtolua_new\\(\\(([A-Za-z_][A-Za-z0-9_<>,: *]*)\\)\\(tolua_ret\\)\\);\n +tolua_pushusertype\\(tolua_S,tolua_obj,\"([^\"]+)\"\\);\n +tolua_register_gc\\(tolua_S,lua_gettop\\(tolua_S\\)\\);"
       "zelgamebind::pushCopy<\\1>(tolua_S,tolua_ret,\"\\2\");" code "${code}")
if(MODULE STREQUAL "VarnokProtocol")
  string(REGEX REPLACE "const [A-Za-z_][A-Za-z0-9_<>,:]*& tolua_ret = zelbind::at\\(tolua_S,\\*self,index\\);"
         "const auto tolua_ret = zelgamebind::element(tolua_S,*self,index);" code "${code}")
else()
  # A pointer element reaches the script as its record, which must clear
  # the script's box when its owner frees it (zelgamebind::pushElement).
  string(REGEX REPLACE "(tolua_ret = \\([^\n]*\\*\\)  zelbind::at\\(tolua_S,\\*self,index\\);\n +)zelbind::push\\(tolua_S,tolua_ret,"
         "\\1zelgamebind::pushElementOf(tolua_S,*self,tolua_ret," code "${code}")
endif()
# A script's delete refuses a borrowed element and takes what its
# collection owns out of it first: the collector would free it again.
string(REPLACE "\n  Mtolua_delete(self);\n }" "\n  zelgamebind::deleteOwned(tolua_S,self);\n }" code "${code}")
# The collector marks the box too, and a script's own call of it is a delete.
string(REPLACE "\tMtolua_delete(self);\n\treturn 0;" "\tzelgamebind::collectOwned(tolua_S,self);\n\treturn 0;" code "${code}")
string(REPLACE "tolua_tousertype(tolua_S," "zelgamebind::toObject(tolua_S," code "${code}")
# A getter of a plain number or flag member tells the fast index its lean
# form, which pushes the member of the object the index has already found.
string(REGEX REPLACE "static int tolua_get_([A-Za-z0-9_]+)\\(lua_State\\* tolua_S\\)\n{\n  [A-Za-z0-9_:]+\\* self = zelbind::checkSelf\\(tolua_S,\"[^\"\n]*\"\\) \\? \\(([A-Za-z0-9_:]+)\\*\\) zelbind::g_vouchedObject : \\([A-Za-z0-9_:]+\\*\\)  zelgamebind::toObject\\(tolua_S,1,0\\);\n#ifndef TOLUA_RELEASE\n  if \\(!self\\) tolua_error\\(tolua_S,\"[^\"\n]*\",NULL\\);\n#endif\n  (tolua_pushnumber\\(tolua_S,\\(lua_Number\\)|tolua_pushboolean\\(tolua_S,\\(bool\\))self->([A-Za-z0-9_]+)\\);\n return 1;\n}\n"
       "\\0[[maybe_unused]] static const bool tolua_read_\\1 = zelbind::learnFieldRead(tolua_get_\\1,[](lua_State* tolua_S,void* object) { \\3static_cast<\\2*>(object)->\\4); });\n"
       code "${code}")
set(gc_lines)
if(MEMBERS)
  file(STRINGS ${MEMBERS} gc_lines REGEX "^[A-Za-z0-9_]+[ \t]+gc([ \t]|$)")
endif()
set(gc_only)
foreach(line ${gc_lines})
  string(REGEX MATCH "^[A-Za-z0-9_]+" cls "${line}")
  list(APPEND gc_only ${cls})
endforeach()
foreach(cls ${gc_only})
  string(REPLACE "tolua_function(tolua_S,\"delete\",tolua_${MODULE}_${cls}_delete00);" "" code "${code}")
endforeach()
# Classes without a base get the fast index metamethod once the module is
# registered and their bases closed (ToluaGameHooks.h).
string(REGEX MATCHALL "tolua_cclass\\(tolua_S,\"[^\"]+\",\"[^\"]+\",\"\"," baseless "${code}")
set(fast_names "")
foreach(entry ${baseless})
  string(REGEX REPLACE "^tolua_cclass\\(tolua_S,\"[^\"]+\",(\"[^\"]+\"),\"\",$" "\\1" name "${entry}")
  string(FIND "${fast_names}" "${name}," seen)
  if(seen EQUAL -1)
    string(APPEND fast_names "${name},")
  endif()
endforeach()
if(fast_names)
  string(REPLACE " zelgamebind::closeSupers(tolua_S);\n return 1;\n}"
         " zelgamebind::closeSupers(tolua_S);\n {\n  static const char* const fast[] = {${fast_names}};\n  zelbind::fastenIndex(tolua_S,fast,sizeof(fast)/sizeof(fast[0]));\n }\n return 1;\n}"
         code "${code}")
endif()
# A result left in the runtime's collection needs the collector of its
# class here: the runtime's default one would free() what new made.
string(REGEX MATCHALL "tolua_cclass\\(tolua_S,\"[^\"]*\",\"[^\"]*\",\"[^\"]*\",tolua_collect_[A-Za-z0-9_]+\\)" collected "${code}")
set(collected_types)
foreach(c ${collected})
  string(REGEX REPLACE "^tolua_cclass\\(tolua_S,\"[^\"]*\",\"([^\"]*)\".*" "\\1" t "${c}")
  list(APPEND collected_types "${t}")
endforeach()
string(REGEX MATCH "Mtolua_new\\(\\([^\n]*\\)\\(tolua_ret\\)\\)" uncopied "${code}")
if(uncopied)
  message(FATAL_ERROR "${PKG}: a by-value result left to the runtime's collection: ${uncopied}")
endif()
# (Semicolons would split the matches as a list.)
string(REPLACE ";" "," flat "${code}")
string(REGEX MATCHALL "zelbind::push\\(tolua_S,tolua_ret,\"[^\"]+\"\\),\n *tolua_register_gc" owned "${flat}")
foreach(o ${owned})
  string(REGEX REPLACE "^zelbind::push\\(tolua_S,tolua_ret,\"([^\"]+)\".*" "\\1" t "${o}")
  list(FIND collected_types "${t}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PKG}: a script-owned ${t} without a collector of its class")
  endif()
endforeach()
zel_tolua_cached_pushes()
file(WRITE ${OUT}.new "#include \"ZEL_Framework/framework/script/bindings/ToluaHooks.h\"\n#include \"client/Script/ToluaGameHooks.h\"\n${code}")
file(RENAME ${OUT}.new ${OUT})
