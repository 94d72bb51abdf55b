// What scripts reach of Lua's standard libraries: the files of the client's
// own roots, no commands, no native code, no registry.
#pragma once

struct lua_State;

namespace zelframe {

// Confines the opened standard libraries on `L`: the file functions (io.open,
// io.lines, io.input, io.output, os.remove, os.rename, dofile, loadfile)
// refuse paths outside the client's roots, and those changing files refuse
// the script search folders; loadstring, load, loadfile and
// dofile refuse precompiled chunks; os.execute, os.exit, os.getenv,
// os.tmpname, io.popen, io.tmpfile, string.dump, package.loadlib and the
// debug library but its traceback are gone; require searches only the
// preload table and the searchers at and before `lastSearcher`.
void confineStandardLibraries(lua_State* L, int lastSearcher);

}  // namespace zelframe
