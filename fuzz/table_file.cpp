// Configuration table files, as the searcher decodes them: the first byte
// chooses the table's file structure, the rest is the file. Reading may
// only fail with the serialiser's exceptions; what reads is written, read
// back and written again to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "client/Scene/DBSearcher/ClientDataTable.h"

namespace {

using namespace ClientDataTable;

template <typename TD>
void decode(const uint8_t* data, size_t size) {
  TD file;
  try {
    oyb::WyzReader is(data, size);
    file.readFrom(is);
  } catch (const oyb::WyzException&) {
    return;
  }
  oyb::WyzWriter os;
  file.writeTo(os);
  TD back;
  oyb::WyzReader again(os.getBuffer(), os.getLength());
  back.readFrom(again);
  oyb::WyzWriter os2;
  back.writeTo(os2);
  if (os.bytes() != os2.bytes()) std::abort();
}

using Decoder = void (*)(const uint8_t*, size_t);

// In the order the searcher lists its tables.
const Decoder kTables[] = {
    decode<TDGeneral>,        decode<TDGeneralLevel>,
    decode<TDEquip>,          decode<TDEquipLevel>,
    decode<TDSkill>,          decode<TDSkillItem>,
    decode<TDSoul>,           decode<TDNPC>,
    decode<TDQuest>,          decode<TDQuality>,
    decode<TDRank>,           decode<TDLevel>,
    decode<TDDropBox>,        decode<TDVIP>,
    decode<TDItem>,           decode<TDBossSkill>,
    decode<TDBossSkillLvl>,   decode<TDDestiny>,
    decode<TDBuff>,           decode<TDCurrency>,
    decode<TDDevelop>,        decode<TDErrorInfo>,
    decode<TDGlobalVariable>, decode<TDTerritory>,
    decode<TDCityLvl>,        decode<TDTerritoryBonus>,
    decode<TDEquipDebris>,    decode<TDHarem>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  kTables[data[0] % (sizeof kTables / sizeof kTables[0])](data + 1, size - 1);
  return 0;
}
