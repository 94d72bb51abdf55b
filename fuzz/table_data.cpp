// Data tables of a downloaded package, read cell by cell through their
// declared column types: "Enum" and "Table" cells name other tables (or
// their own), so look-ups can run in rings.
#include <cstdint>
#include <cstring>
#include <string>

#include "ZEL_Framework/framework/studio/CTableData.h"
#include "fuzz/PackageTarget.h"

using namespace zelframe;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size < 1 || size > (256u << 10)) return 0;
  zelfuzz::PackageVersion const v = zelfuzz::packageVersion(data[0]);
  int const index = zelfuzz::newTableOrder(v) ? 0 : 6;  // where data tables sit
  std::unique_ptr<CProject> project =
      zelfuzz::loadPackage(zelfuzz::packageHead(v, index), data + 1, size - 1, "tables.pak");
  if (!project) return 0;
  int const tables = project->GetSize(ATYPE_TABLEDATA);
  for (int t = 0; t < tables; ++t) {
    CTableData* table = dynamic_cast<CTableData*>(project->GetObject(t, ATYPE_TABLEDATA));
    if (!table) __builtin_trap();
    int const rows = table->GetRowCount(), cols = table->GetColCount();
    for (int r = -1; r <= rows; ++r) {
      for (int c = -1; c <= cols; ++c) {
        void const* value = table->GetRealData(r, c, project.get());
        bool const inside = r >= 0 && r < rows && c >= 0 && c < cols;
        if (!inside && value) __builtin_trap();
        if (!inside) continue;
        if (!table->GetData(r, c)) __builtin_trap();
        if (value && table->GetColType(c) == "String") (void)std::strlen(static_cast<char const*>(value));
        std::string text;
        int number = 0;
        bool flag = false;
        (void)TableDataSearcher::searchValue(project.get(), t, r, c, DTYPE_STRING, text);
        (void)TableDataSearcher::searchValue(project.get(), t, r, c, DTYPE_INT, number);
        (void)TableDataSearcher::searchValue(project.get(), t, 0, number, c, DTYPE_BOOLEAN, flag);
      }
    }
    (void)table->GetRealData(0, 0, nullptr);
  }
  return 0;
}
