#include "client/Scene/Friend/FriendInviteScene.h"

#include <qrencode.h>

#include "ZEL_Framework/framework/item/widget/ImageView.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/MsgMgr/Common.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Share/TLShare.h"
#include "client/Utils/GlobalDataUtil.h"

namespace zelframe {

namespace {

const char* const kFriendInvitePackage = "Friend.pakx";

void friendQrPutLe(std::vector<unsigned char>& b, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}

bool invitePlatformIsLumo() {
  LumoGameSystem* game = LumoGameSystem::getSystemInstance();
  return game && game->getAppStartPlatform() == kAppPlatformLumo;
}

}  // namespace

const char* const FriendInviteScene::kInstallLumo = "请安装最新版本手机Lumo";
const char* const FriendInviteScene::kInviteFailed = "邀请发送失败，请稍后再试";

bool FriendInviteScene::qrBitmap(const std::string& text, std::vector<unsigned char>& bmp, int* modules) {
  if (text.empty()) return false;
  QRcode* code = QRcode_encodeString(text.c_str(), kQrVersion, QR_ECLEVEL_L, QR_MODE_8, 1);
  if (!code) return false;
  const int w = code->width;
  const int n = kModulePixels * w + 2 * kQuietPixels;
  const size_t size = size_t(kBmpHeader) + size_t(n) * size_t(n) * 4;
  bmp.assign(size, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  friendQrPutLe(bmp, 2, uint32_t(size), 4);
  friendQrPutLe(bmp, 10, kBmpHeader, 4);
  friendQrPutLe(bmp, 14, 40, 4);
  friendQrPutLe(bmp, 18, uint32_t(n), 4);
  friendQrPutLe(bmp, 22, uint32_t(n), 4);
  friendQrPutLe(bmp, 26, 1, 2);
  friendQrPutLe(bmp, 28, 32, 2);
  const int last = kQuietPixels + kModulePixels * w;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      bool black = false;
      if (i >= kQuietPixels && j >= kQuietPixels && i < last && j < last) {
        const int c = (j - kQuietPixels) / kModulePixels;
        // File rows go bottom-up: the last module row comes first.
        const int r = w - 1 - (i - kQuietPixels) / kModulePixels;
        black = (code->data[r * w + c] & 1) != 0;
      }
      unsigned char* px = &bmp[size_t(kBmpHeader) + (size_t(i) * size_t(n) + size_t(j)) * 4];
      const unsigned char v = black ? 0 : 255;
      px[0] = v;
      px[1] = v;
      px[2] = v;
      px[3] = 255;
    }
  }
  QRcode_free(code);
  if (modules) *modules = w;
  return true;
}

FriendInviteScene::FriendInviteScene() {
  setProject(m_kit.loadPackage(kFriendInvitePackage));
  loadMapScene(kScene);
  initDisplay();
}

FriendInviteScene::~FriendInviteScene() { removeAll(); }

void FriendInviteScene::initDisplay() {
  if (CSprite* back = screenkit::sceneSprite(this, kReturnSprite))
    back->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&FriendInviteScene::itemCallbackReturn));
  if (invitePlatformIsLumo()) {
    if (CSprite* none = screenkit::sceneSprite(this, kNoInviteSprite)) none->setVisible(false);
    if (CSprite* invite = screenkit::sceneSprite(this, kInviteSprite)) invite->setVisible(true);
  }
  // Off the Lumo platform the button keeps the package's look; a tap on it
  // says what inviting needs.
  if (CSprite* invite = screenkit::sceneSprite(this, kInviteSprite))
    invite->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&FriendInviteScene::itemCallbackInvite));
  const orect place = screenkit::layoutRect(this, kQrPlace);
  if ((m_view = getQRCodeImageView(place.getw(), place.geth()))) {
    m_view->setPosition(place.iax, place.iay);
    m_view->setFocusable(false);
    append(m_view);
    addToRecycleList(m_view->GetImageFile());
    addToRecycleList(m_view);
  }
}

ImageView* FriendInviteScene::getQRCodeImageView(int width, int height) {
  std::vector<unsigned char> bmp;
  int modules = 0;
  if (!qrBitmap(GlobalDataUtil::getZoneListData().sAppDownloadUrl, bmp, &modules)) return nullptr;
  const int side = kModulePixels * modules + 2 * kQuietPixels;
  auto* file = new CResFile(nullptr, 0);
  file->setNormalized(true);
  file->SetFileData(bmp.data(), int(bmp.size()));
  auto* view = new ImageView(file);
  view->setScaleCenter(0, 0);
  view->setScaleX(float(width) / float(side));
  view->setScaleY(float(height) / float(side));
  return view;
}

bool FriendInviteScene::itemCallbackReturn(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
  return true;
}

bool FriendInviteScene::itemCallbackInvite(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (!invitePlatformIsLumo() || !TLShare::canShareToLumo())
    screenkit::toast(kInstallLumo);
  else if (!TLShare::shareLumo())
    screenkit::toast(kInviteFailed);
  return true;
}

}  // namespace zelframe
