// One row of the activity list: folded, a bar with the title; expanded, the
// title over a background of three pieces that stretches to the picture,
// the description and the jump button. Built from the templates of map
// scene 2 of "Activity.pakx".
#pragma once
#include <string>
#include <vector>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Activity/ActivityInfo.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CResFile;
class CSprite;
class ImageView;
class StringItem;

enum eActivityListItemEvent { ACTIVITY_ITEM_JUMP = 0, ACTIVITY_ITEM_EXPAND = 1, ACTIVITY_ITEM_FOLD = 2 };

class ActivityListItem : public StudioWindow {
 public:
  using EventCallback = bool (Component::*)(eActivityListItemEvent, int);

  static constexpr const char* kPackage = "Activity.pakx";
  static constexpr int kScene = 2;
  // Layout 0 of scene 2: the placeholders.
  static constexpr int kTitleItem = 1, kDescriptionItem = 2, kPictureItem = 3;
  // Their user ints.
  static constexpr int kFontUser = 0, kColourUser = 1, kStrokeUser = 2, kBoldUser = 3;
  static constexpr int kJumpLayer = 1, kJumpItem = 2;
  static constexpr int kFoldBarChipSet = 1, kFoldBarChip = 4;
  static constexpr int kStateSprite = 6, kStateExpanded = 1, kStateFolded = 0;
  // Sprite objects of the package.
  static constexpr int kBgTopSprite = 7, kBgMiddleSprite = 9, kBgBottomSprite = 11;
  static constexpr int kJumpGap = 17;
  static constexpr int kDescriptionFont = 22;
  static constexpr int kStrokeWidth = 2;

  explicit ActivityListItem(bool unused);
  ~ActivityListItem() override;

  void resetLayout(const ActivityInfo& info);
  void setEventCallback(Component* target, EventCallback callback);
  int getTag() const { return m_tag; }
  bool isExpanded() const { return m_expanded; }
  void setExpanded(bool expanded) { m_expanded = expanded; }

  void setBg();
  void setTitle(const char* title);
  void setPicture(const char* path);
  void setDescription(const char* text);
  void setSpriteJumpVisible(bool visible);
  void updateBgLayout();
  void setExpendedTitle(const char* title);

  bool onExpendCallback(ZelNode* sender, ZelNode* data);
  bool onFolderCallback(ZelNode* sender, ZelNode* data);
  bool onJumpCallback(ZelNode* sender, ZelNode* data);

  const ActivityInfo& getInfo() const { return m_info; }
  StringItem* getTitleLabel() const { return m_title; }
  StringItem* getDescriptionLabel() const { return m_description; }
  ImageView* getPicture() const { return m_picture; }
  CSprite* getJumpButton() const { return m_jump; }
  CSprite* getFoldBar() const { return m_foldBar; }
  CSprite* getBgTop() const { return m_bgTop; }
  CSprite* getBgMiddle() const { return m_bgMiddle; }
  CSprite* getBgBottom() const { return m_bgBottom; }
  // Whether the picture is one of the row's children now.
  bool showsPicture() const;
  bool showsJumpButton() const;

 private:
  void appendOnce(Component* c);
  CSprite* copyTemplate(CABase* source);
  void styleFrom(StringItem* label, CABase* place);
  bool flip(eActivityListItemEvent event);

  ScreenKit m_kit;  // first: it goes last
  StudioWindow* m_inner = nullptr;
  ActivityInfo m_info;
  bool m_expanded = false;
  int m_tag = -1;
  int m_cursor = 0;
  StringItem* m_title = nullptr;
  StringItem* m_description = nullptr;
  ImageView* m_picture = nullptr;
  CResFile* m_pictureFile = nullptr;
  std::string m_picturePath;  // the file m_pictureFile was read from
  CSprite* m_jump = nullptr;
  CSprite* m_bgTop = nullptr;
  CSprite* m_bgMiddle = nullptr;
  CSprite* m_bgBottom = nullptr;
  CSprite* m_stateExpanded = nullptr;
  CSprite* m_foldBar = nullptr;
  CSprite* m_stateFolded = nullptr;
  Component* m_target = nullptr;
  EventCallback m_callback = nullptr;
};

}  // namespace zelframe
