// Look-ups the ladder's widgets and its rewards dialog share.
#pragma once
#include "base/util/Geometry.h"

namespace zelframe {

class CAction;
class CProject;
class StudioWindow;

class PVPUtil {
 public:
  // (x, y, x + width, y + height) of object `id` of layout 0 of the
  // window's map scene; false (rect untouched) without it.
  static bool getRectByResId(StudioWindow* window, orect& rect, int id);
  // The action named in the value column of the table's row whose key
  // column holds `key`: a new copy on the project (the caller owns it), or
  // null.
  static CAction* searchTableByColumn(CProject* project, int table, int key, int keyColumn, int valueColumn);
};

}  // namespace zelframe
