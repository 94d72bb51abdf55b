// The reporting client's facts (identities, versions, device description,
// life-cycle sums) and its small key/value store, the property list
// Documents/.vny.plist. Empty texts stand for facts not known.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "compat/foundation/Value.h"

namespace vny {

extern const char* const kVnySdkVersion;  // "1.7.2"

// A fact with its getter and setter; facts are read and written under the
// model's field lock.
#define VNY_MODEL_FACT(Type, name, Name)            \
 public:                                            \
  Type name() const {                               \
    std::lock_guard<std::mutex> guard(m_fieldLock); \
    return m_##name;                                \
  }                                                 \
  void set##Name(Type value) {                      \
    std::lock_guard<std::mutex> guard(m_fieldLock); \
    m_##name = std::move(value);                    \
  }                                                 \
                                                    \
 private:                                           \
  Type m_##name {}

class AnaModel {
 public:
  static AnaModel* getDefualtAnaModel();
  // Forgets the model (tests: the next call starts as a new run would).
  static void resetForTesting();

  // The store: loaded once, each call under the store's lock.
  void initBundleFile();
  void persistKey(const std::string& key, const fnd::Value& value);
  void setKey(const std::string& key, const fnd::Value& value);
  void unSetKey(const std::string& key);
  void removeKye(const std::string& key);
  void removeAllKey();
  void persistAllKey();
  fnd::Value getKey(const std::string& key);
  std::string storePath();

  std::string getVersionHash();
  void saveVersionHash(const std::string& hash);
  bool isVersionChanged() const { return m_versionChanged; }
  const std::string& verHash() const { return m_verHash; }
  const std::string& localVer() const { return m_localVer; }
  // The leading decimal number of the user id (0 without one), kept in uin.
  unsigned getIntUin();

  VNY_MODEL_FACT(int, platformId, PlatformId);
  VNY_MODEL_FACT(std::string, sdkId, SdkId);
  VNY_MODEL_FACT(std::string, sdkVersion, SdkVersion);
  VNY_MODEL_FACT(std::string, appId, AppId);
  VNY_MODEL_FACT(std::string, bundleId, BundleId);
  VNY_MODEL_FACT(std::string, appVersion, AppVersion);
  VNY_MODEL_FACT(std::string, appVerbuild, AppVerbuild);
  VNY_MODEL_FACT(std::string, channel_id, Channel_id);
  VNY_MODEL_FACT(std::string, executeable, Executeable);
  VNY_MODEL_FACT(float, osVerFloat, OsVerFloat);
  VNY_MODEL_FACT(std::string, osVer, OsVer);
  VNY_MODEL_FACT(std::string, hardwareOs, HardwareOs);
  VNY_MODEL_FACT(std::string, hardwareModel, HardwareModel);
  VNY_MODEL_FACT(std::string, gatewayIP, GatewayIP);
  VNY_MODEL_FACT(std::string, lumoua, Lumoua);
  VNY_MODEL_FACT(unsigned, uin, Uin);
  VNY_MODEL_FACT(std::string, guid, Guid);
  VNY_MODEL_FACT(std::string, reserved, Reserved);
  VNY_MODEL_FACT(std::string, contact, Contact);
  VNY_MODEL_FACT(std::string, userDefinedId, UserDefinedId);
  VNY_MODEL_FACT(std::string, gameAppid, GameAppid);
  VNY_MODEL_FACT(std::string, oltan, Oltan);
  VNY_MODEL_FACT(int64_t, serverTimeDelta, ServerTimeDelta);
  VNY_MODEL_FACT(bool, gotServerTime, GotServerTime);
  VNY_MODEL_FACT(std::string, apn, Apn);
  VNY_MODEL_FACT(std::string, imsi, Imsi);
  VNY_MODEL_FACT(std::string, country, Country);
  VNY_MODEL_FACT(std::string, language, Language);
  VNY_MODEL_FACT(std::string, wifiMac, WifiMac);
  VNY_MODEL_FACT(std::string, macadd, Macadd);
  VNY_MODEL_FACT(int64_t, ramSize, RamSize);
  VNY_MODEL_FACT(int64_t, romSize, RomSize);
  VNY_MODEL_FACT(bool, isnew, Isnew);
  VNY_MODEL_FACT(bool, isNewWithVer, IsNewWithVer);
  VNY_MODEL_FACT(std::string, openudid, Openudid);
  VNY_MODEL_FACT(std::string, udidVendor, UdidVendor);
  VNY_MODEL_FACT(std::string, deviceName, DeviceName);
  VNY_MODEL_FACT(std::string, processName, ProcessName);
  VNY_MODEL_FACT(std::string, parentProcName, ParentProcName);
  VNY_MODEL_FACT(long, processId, ProcessId);
  VNY_MODEL_FACT(long, parentProcId, ParentProcId);
  VNY_MODEL_FACT(int64_t, appUseTime, AppUseTime);
  VNY_MODEL_FACT(int64_t, appAvaTime, AppAvaTime);
  VNY_MODEL_FACT(int64_t, lastRecordTime, LastRecordTime);
  VNY_MODEL_FACT(int, appStartCount, AppStartCount);
  VNY_MODEL_FACT(int, appStartCountCurrVersion, AppStartCountCurrVersion);
  VNY_MODEL_FACT(bool, collectDataInited, CollectDataInited);
  VNY_MODEL_FACT(std::string, cpuType, CpuType);
  VNY_MODEL_FACT(std::string, resolution, Resolution);
  VNY_MODEL_FACT(std::string, gpuType, GpuType);
  VNY_MODEL_FACT(std::string, sensor, Sensor);
  VNY_MODEL_FACT(std::string, networkType, NetworkType);
  VNY_MODEL_FACT(std::string, gps, Gps);
  VNY_MODEL_FACT(std::string, advUid, AdvUid);
  VNY_MODEL_FACT(std::string, documentPath, DocumentPath);

 private:
  AnaModel();
  void writeStoreLocked();

  mutable std::mutex m_fieldLock;
  std::recursive_mutex m_storeLock;
  bool m_storeLoaded = false;
  std::string m_storePath;
  fnd::Dictionary m_store;
  std::string m_verHash;
  std::string m_localVer;
  bool m_versionChanged = false;
};

#undef VNY_MODEL_FACT

}  // namespace vny
