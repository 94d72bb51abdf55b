// The engine headers the generated binding module needs.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/Window.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/item/widget/InputField_user.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/Table.h"
#include "ZEL_Framework/framework/item/widget/VirtualKeyboard.h"
#include "ZEL_Framework/framework/item/widget/WebViewItem.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/ImageView.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "ZEL_Framework/framework/item/widget/TextEditor.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/item/widget/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/item/object/ZelObject.h"
#include "ZEL_Framework/framework/item/object/ZCArray.h"
#include "ZEL_Framework/framework/item/object/ZCSet.h"
#include "ZEL_Framework/framework/actions/ZCAction.h"
#include "ZEL_Framework/framework/actions/ZCActionManager.h"
#include "ZEL_Framework/framework/actions/ZCActionEase.h"
#include "ZEL_Framework/framework/actions/ZCActionInstant.h"
#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "base/util/Geometry.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"
#include "ZEL_Platform/platform/zelDevice.h"
#include "ZEL_Platform/platform/zelEngine.h"
#include "base/system/zelFileSystem.h"
#include "base/system/zelTime.h"
#include "ZEL_Platform/platform/zelKeyboard.h"
#include <ctime>

// The server environments that SystemManager::setServerEnv stores.
enum zelServerEnv { SERVER_ENV_TEST = 0, SERVER_ENV_PRE = 1, SERVER_ENV_OK = 2 };

// The key codes scripts know beyond those of the input queue: J is 75 and R
// 84 (I + 2 and Q + 2), and Q shares 82 with the menu key.
enum zelScriptKeyCode {
  KEY_0 = 48,
  KEY_1 = 49,
  KEY_2 = 50,
  KEY_3 = 51,
  KEY_4 = 52,
  KEY_5 = 53,
  KEY_6 = 54,
  KEY_7 = 55,
  KEY_8 = 56,
  KEY_9 = 57,
  KEY_A = 65,
  KEY_B = 66,
  KEY_C = 67,
  KEY_D = 68,
  KEY_E = 69,
  KEY_F = 70,
  KEY_G = 71,
  KEY_H = 72,
  KEY_I = 73,
  KEY_J = 75,
  KEY_K = 76,
  KEY_L = 77,
  KEY_M = 78,
  KEY_N = 79,
  KEY_O = 80,
  KEY_P = 81,
  KEY_Q = 82,
  KEY_R = 84,
  KEY_S = 85,
  KEY_T = 86,
  KEY_U = 87,
  KEY_V = 88,
  KEY_W = 89,
  KEY_X = 90,
  KEY_Y = 91,
  KEY_Z = 92,
  KEY_VOLUME_DOWN = 25,
  KEY_VOLUME_UP = 24
};

// The component events as scripts name them.
#define COMPONENT_DESTRUCTED zelframe::kZCComponentEventDestroyed
#define COMPONENT_KEY_PRESSED zelframe::kZCComponentEventKeyPressed
#define COMPONENT_KEY_RELEASED zelframe::kZCComponentEventKeyReleased
#define COMPONENT_TOUCH_DOWN zelframe::kZCComponentEventTouchDown
#define COMPONENT_TOUCH_MOVED zelframe::kZCComponentEventTouchMoved
#define COMPONENT_TOUCH_UP zelframe::kZCComponentEventTouchUp
#define COMPONENT_SHOW_NOTIFY zelframe::kZCComponentEventShown
#define COMPONENT_HIDE_NOTIFY zelframe::kZCComponentEventHidden
