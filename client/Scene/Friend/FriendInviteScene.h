// The friend invitation: a QR code of the address the client is obtained
// from, and on the Lumo platform the invitation sent through the Lumo app.
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class ImageView;

class FriendInviteScene : public StudioWindow {
 public:
  static constexpr int kScene = 4, kReturnSprite = 0, kNoInviteSprite = 3, kInviteSprite = 4, kQrPlace = 7;
  static constexpr int kQrVersion = 4, kModulePixels = 3, kQuietPixels = 15, kBmpHeader = 54;
  static const char* const kInstallLumo;  // "请安装最新版本手机Lumo"
  // Said when the invitation could not be handed to the Lumo app.
  static const char* const kInviteFailed;

  FriendInviteScene();
  ~FriendInviteScene() override;
  void initDisplay();
  // A view of the QR image scaled to the size; null when the text does not encode.
  ImageView* getQRCodeImageView(int width, int height);
  bool itemCallbackReturn(ZelNode*, ZelNode*);
  bool itemCallbackInvite(ZelNode*, ZelNode*);
  ImageView* qrView() const { return m_view; }

  // The QR symbol of `text` as a 32-bit bottom-up BMP (3 pixels a module,
  // 15 white pixels around); false, and nothing written, when it does not
  // encode. `modules` gets the symbol's width.
  static bool qrBitmap(const std::string& text, std::vector<unsigned char>& bmp, int* modules);

 private:
  ScreenKit m_kit;  // first: it goes last
  ImageView* m_view = nullptr;
};

}  // namespace zelframe
