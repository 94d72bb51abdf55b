// The engine headers the generated binding module needs.
#pragma once
#include "ZEL_Framework/framework/item/core/Component.h"
#include "ZEL_Framework/framework/item/core/Window.h"
#include "ZEL_Framework/framework/item/object/ZelNode.h"
#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/item/widget/InputField_user.h"
#include "ZEL_Framework/framework/item/widget/Progress.h"
#include "ZEL_Framework/framework/item/widget/ImageView.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/item/widget/ScrollPanel.h"
#include "ZEL_Framework/framework/item/widget/TextEditor.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/StudioDialog.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CClip.h"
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
#include "ZEL_Framework/framework/actions/ZCStudioAction.h"
#include "ZEL_Framework/framework/scheduler/ZCScheduler.h"
#include "ZEL_Framework/framework/util/FileUtil.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/util/Geometry.h"
#include "ZEL_Framework/framework/script/ZCScriptSupport.h"

// The component events as scripts name them.
#define COMPONENT_DESTRUCTED zelframe::kZCComponentEventDestroyed
#define COMPONENT_KEY_PRESSED zelframe::kZCComponentEventKeyPressed
#define COMPONENT_KEY_RELEASED zelframe::kZCComponentEventKeyReleased
#define COMPONENT_TOUCH_DOWN zelframe::kZCComponentEventTouchDown
#define COMPONENT_TOUCH_MOVED zelframe::kZCComponentEventTouchMoved
#define COMPONENT_TOUCH_UP zelframe::kZCComponentEventTouchUp
#define COMPONENT_SHOW_NOTIFY zelframe::kZCComponentEventShown
#define COMPONENT_HIDE_NOTIFY zelframe::kZCComponentEventHidden
