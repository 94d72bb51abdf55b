-- The activity list's own script: the engine runs it when the list builds
-- its scene and calls ActivityList.loadMapScene with the list. The list's
-- rows jump to the shop, the bag and web pages only; the accumulate pages
-- are this script's to make, each with the activity id it chooses (those of
-- the local server's two accumulate activities). For every accumulate
-- activity the list shows, a button under the rows, captioned with the
-- activity's title, opens its page as the main screen's page, with a way
-- back to the screen it opened over (the main city).
-- The client's texts are GBK: every text below is written as its bytes,
-- its words in the comment beside it.
ActivityList = ActivityList or {}

local T = {
  login = "\192\219\188\198\181\199\194\188\211\208\192\241",  -- 累计登录有礼
  consume = "\192\219\188\198\207\251\183\209\211\208\192\241",  -- 累计消费有礼
  back = "\183\181\187\216",  -- 返回
}

-- The pages by the activity's title: its class, activity id and package.
local kPages = {
  { title = T.login, make = function() return ActivityLoginScene(1001, 'ActivityLogin.pakx') end },
  { title = T.consume, make = function() return ActivityConsumeScene(1002, 'ActivityConsum.pakx') end },
}

-- Under the list's rows (Activity.pakx scene 0 ends them at y 720).
local kButtonY, kButtonW, kButtonH, kButtonGap, kFont = 736, 270, 60, 20, 26
local kBackX, kBackY, kBackW, kBackH = 16, 16, 112, 56
local kButton, kText = 0xFF2E7D32, 0xFFFFFFFF

local function argb(c)
  if c >= 0x80000000 then return c - 0x100000000 end
  return c
end

local function area(x, y, w, h)
  local a = CTableType()
  a:setPosition(x, y)
  a:setSize(w, h)
  return a
end

-- A button with its caption centred (a GBK character as wide as high).
local function button(parent, text, x, y, w, h, onTap)
  local b = Window()
  b:initBound(x, y, w, h)
  b:setBackColor(argb(kButton))
  b:setFocusable(true)
  b:setMapFireToAction(true)
  b:setScriptHandlerItemActionCallback(function()
    PLAY_EFFECT(Press_EFFECT)
    onTap()
    return true
  end)
  local shift = math.max(0, math.floor((w - #text * kFont / 2) / 2))
  local t = HeroFactory:makeSingleText(area(shift, math.floor((h - kFont) / 2), w - shift, kFont), text, argb(kText))
  t:setMultiLine(false)
  t:setString(text)
  b:append(t)
  parent:append(b)
  return b
end

-- The titles of the activities the list holds.
local function shownTitles()
  local titles = {}
  local model = ModelManager:sharedInstance():getActivityModel()
  local list = model and model:getActivityInfo()
  if list == nil then return titles end
  for i = 0, list:size() - 1 do titles[list[i].title] = true end
  return titles
end

local function openPage(list, entry)
  local root = RootScene:shareRootScene()
  if root == nil then return end
  tolua.cast(list, 'StudioDialog'):dispose()
  local page = entry.make()
  button(page, T.back, kBackX, kBackY, kBackW, kBackH, function() root:returnMainUI() end)
  root:replaceMainUI(page)
end

function ActivityList.loadMapScene(list)
  if list == nil then return 0 end
  local titles = shownTitles()
  local x = math.floor((list:getWidth() - 2 * kButtonW - kButtonGap) / 2)
  for _, entry in ipairs(kPages) do
    if titles[entry.title] then
      button(list, entry.title, x, kButtonY, kButtonW, kButtonH, function() openPage(list, entry) end)
      x = x + kButtonW + kButtonGap
    end
  end
  return 1
end
