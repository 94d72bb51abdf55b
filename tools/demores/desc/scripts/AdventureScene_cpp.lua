-- The adventure page ("奇遇"), made through the game bindings only. The
-- client runs this file at every login, calls AdventureScene.execute once
-- per script state the login carries, and calls
-- AdventureScene.showAdventureScene when the main city's 奇遇 is tapped.
-- The client's texts are GBK: every label below is written as its bytes,
-- its words in the comment beside it.
AdventureScene = AdventureScene or {}

-- The states the login replays, kept by source; this page has none of its
-- own yet, so each is only held (a text, at most kStateBytes of it).
local kStateBytes = 4096
local kStateSources = 64
AdventureScene.states = AdventureScene.states or {}

function AdventureScene.execute(_, source, json)
  if type(source) ~= 'number' or type(json) ~= 'string' then return end
  local states = AdventureScene.states
  if states[source] == nil then
    local held = 0
    for _ in pairs(states) do held = held + 1 end
    if held >= kStateSources then return end
  end
  states[source] = json:sub(1, kStateBytes)
end

local T = {
  title = "\198\230\211\246",  -- 奇遇
  dragon = "\202\216\187\164\201\241\193\250",  -- 守护神龙
  heaven = "\188\192\204\236",  -- 祭天
  back = "\183\181\187\216",  -- 返回
  send = "\197\201\199\178\213\254\206\241",  -- 派遣政务
  collect = "\193\236\200\161\213\254\206\241\189\177\192\248",  -- 领取政务奖励
  opened = "\187\182\211\173\192\180\181\189\198\230\211\246",  -- 欢迎来到奇遇
  asking = "\213\253\212\218\209\175\206\202\213\254\206\241\161\173\161\173",  -- 正在询问政务……
  heroes = "\247\226\207\194\206\228\189\171",  -- 麾下武将
  level = "\181\200\188\182 ",  -- 等级
  free = "\191\213\207\208\213\254\206\241\206\187\163\186",  -- 空闲政务位：
  units = " \184\246",  -- 个
  none = "\212\221\206\222\191\213\207\208\213\254\206\241\206\187",  -- 暂无空闲政务位
  noHero = "\195\187\211\208\191\213\207\208\181\196\206\228\189\171\191\201\197\201\199\178",  -- 没有空闲的武将可派遣
  done = "\213\254\206\241\210\209\205\234\179\201\163\172\185\233\192\180\181\196\206\228\189\171\163\186",  -- 政务已完成，归来的武将：
  sent = "\210\209\197\201\199\178\206\228\189\171\163\186",  -- 已派遣武将：
  seconds = "\163\172\185\233\192\180\208\232 ",  -- ，归来需
  secondsUnit = " \195\235",  -- 秒
  taken = "\213\254\206\241\189\177\192\248\210\209\193\236\200\161",  -- 政务奖励已领取
  failed = "\213\254\206\241\206\180\196\220\176\236\179\201\163\172\180\237\206\243\194\235 ",  -- 政务未能办成，错误码
}

-- Laid out as the native stand-in lays its buttons, so a tap lands alike.
local kButtonW, kButtonH, kButtonGap, kFont = 360, 72, 28, 30
local kBack, kButton, kText, kNote = 0xFF20303C, 0xFF6D4C21, 0xFFF5E6C8, 0xFFFFD54F
local kItem, kItemText = 0xFFE3D3AC, 0xFF4A3520
local kHeroW, kHeroH, kHeroGap, kHeroRow, kHeroMax = 112, 96, 12, 5, 10
local kNameBytes, kNoteBytes = 12, 46
local kGuidePage, kGuidePackage = 68, 'NewerGuide.pakx'
-- The guide centre's one-off bit of this page's guide.
local kAdventureGuide = 256
-- The slots' states as the replies carry them.
local kSlotUsed, kSlotOpen = 0, 1
local kReclaim = 1

-- A colour as the signed 32-bit number the engine's int takes.
local function argb(c)
  if c >= 0x80000000 then return c - 0x100000000 end
  return c
end

-- At most `limit` bytes of a GBK text, never half a character.
local function cut(text, limit)
  text = tostring(text or '')
  local i, n = 1, #text
  while i <= n do
    local step = text:byte(i) >= 0x81 and 2 or 1
    if i + step - 1 > limit then return text:sub(1, i - 1) end
    i = i + step
  end
  return text
end

local function area(x, y, w, h)
  local a = CTableType()
  a:setPosition(x, y)
  a:setSize(w, h)
  return a
end

-- Where a one-line text of `h` high starts to stand centred in `w`: a
-- GBK character is as wide as high, a byte half as wide.
local function centred(text, w, h)
  return math.max(0, math.floor((w - #text * h / 2) / 2))
end

-- A text of one line, centred in its width when `middle`.
local function label(parent, text, x, y, w, h, colour, middle)
  local room = w
  if middle then
    local shift = centred(text, w, h)
    x, room = x + shift, w - shift
  end
  local t = HeroFactory:makeSingleText(area(x, y, w, h), text, argb(colour))
  t:setMultiLine(false)
  t:setString(text)
  -- The room the line may take, so that a longer text set later shows whole.
  t:setSize(room, h)
  parent:append(t)
  return t
end

local function button(parent, text, x, y, w, h, onTap)
  local b = Window()
  b:initBound(x, y, w, h)
  b:setBackColor(kButton)
  b:setFocusable(true)
  b:setMapFireToAction(true)
  b:setScriptHandlerItemActionCallback(function()
    PLAY_EFFECT(Press_EFFECT)
    onTap()
    return true
  end)
  parent:append(b)
  return b, label(b, text, 0, math.floor((h - kFont) / 2), w, kFont, kText, true)
end

local function setText(item, text)
  item:setString(cut(text, kNoteBytes))
end

local function setCaption(item, text)
  local shift = centred(text, kButtonW, kFont)
  item:setString(text)
  item:setX(shift)
  item:setSize(kButtonW - shift, kFont)
end

-- The player's heroes as the model registry holds them, strongest first as
-- the heroes screen orders them (quality, rank, level, experience, then
-- general, each from the highest): the model's own list keeps the order the
-- last screen that sorted it left, which is no order of this page's.
local function readHeroes()
  local out = {}
  local list = ModelManager:sharedInstance():getHeroModel():getHeroParamList()
  for i = 0, list:size() - 1 do
    local h = list[i]
    out[#out + 1] = { id = h.gHeroID, name = h.heroName, level = h:getLevel(),
                      key = { h.category, h:getRank(), h:getLevel(), h.experience, h.heroID } }
  end
  table.sort(out, function(a, b)
    for k = 1, #a.key do
      if a.key[k] ~= b.key[k] then return a.key[k] > b.key[k] end
    end
    return a.id < b.id
  end)
  return out
end

local function heroName(page, id)
  for _, h in ipairs(page.heroes) do
    if h.id == id then return cut(h.name, kNameBytes) end
  end
  return ''
end

-- Made once the affairs' reply is in: before it the page lists nobody.
local function heroRow(page, top)
  if page.items then return end
  page.items = {}
  label(page.window, T.heroes, kHeroGap, top, 200, 26, kText, false)
  top = top + 36
  for i, h in ipairs(page.heroes) do
    if i > kHeroMax then break end
    local col, row = (i - 1) % kHeroRow, math.floor((i - 1) / kHeroRow)
    local x, y = kHeroGap + col * (kHeroW + kHeroGap), top + row * (kHeroH + kHeroGap)
    local item = HeroItem()
    item:setItemArea(area(x, y, kHeroW, kHeroH))
    item:initBound(x, y, kHeroW, kHeroH)
    item:setBackColor(kItem)
    item:setName(area(x + 8, y + 14, kHeroW - 16, 26), cut(h.name, kNameBytes))
    label(item, T.level .. h.level, 8, 54, kHeroW - 16, 24, kItemText, false)
    page.window:append(item)
    page.items[#page.items + 1] = item
  end
end

-- The gift result of what a collected affair paid, over the whole screen.
local function showGain(bag)
  local goods = vector_TShopParaDetail_()
  PropsListController:handleItemUsedDropBox(goods, bag, true)
  local sys = LumoGameSystem:getSystemInstance()
  local dialog = GiftSceneResult(goods, 0)
  dialog:setPosition(math.floor((sys:getWidth() - dialog:getWidth()) / 2),
    math.floor((sys:getHeight() - dialog:getHeight()) / 2))
  dialog:setCloseOnBackKey(true)
  dialog:setModuleDialog(false)
  dialog:show(sys)
  return dialog
end

local function readSlots(page, slots)
  page.done, page.open = nil, nil
  local busy, free = {}, 0
  for i = 0, slots:size() - 1 do
    local s = slots[i]
    if s.iSlotStatus == kSlotUsed then
      busy[s.iGeneralID] = true
      if s.iLeftTime <= 0 and page.done == nil then
        page.done = { slot = i, affair = s.iAffairID, general = s.iGeneralID }
      end
    elseif s.iSlotStatus == kSlotOpen then
      free = free + 1
      if page.open == nil then page.open = i end
    end
  end
  page.idle = nil
  for _, h in ipairs(page.heroes) do
    if not busy[h.id] then page.idle = h.id break end
  end
  return free
end

local function showSlots(page, free)
  if page.done then
    setCaption(page.mainLabel, T.collect)
    setText(page.note, T.done .. heroName(page, page.done.general))
  else
    setCaption(page.mainLabel, T.send)
    setText(page.note, free > 0 and (T.free .. free .. T.units) or T.none)
  end
end

local function onAffair(page, id, msg)
  if msg == nil then return true end
  if id == C2S_MSG_ID_GAME_GET_GOV_AFFAIR_INFO then
    local rsp = tolua.cast(msg, 'TGetGovAffairDispatchRsp')
    if rsp.iReturn ~= 0 then setText(page.note, T.failed .. rsp.iReturn) return true end
    page.affairs = rsp.vecAffairInfo:size()
    page.heroes = readHeroes()
    heroRow(page, page.rowTop)
    showSlots(page, readSlots(page, rsp.vecAffairSlotInfo))
  elseif id == C2S_MSG_ID_GAME_GOV_AFFAIR_SET_GENERAL then
    local rsp = tolua.cast(msg, 'TSendGeneralToGovAffairDispatchRsp')
    if rsp.iReturn ~= 0 then setText(page.note, T.failed .. rsp.iReturn) return true end
    local sentTo = page.open
    readSlots(page, rsp.vecAffairSlotInfo)
    local slot = sentTo and rsp.vecAffairSlotInfo[sentTo]
    local left = slot and slot.iLeftTime or 0
    setText(page.note, T.sent .. heroName(page, slot and slot.iGeneralID or 0) .. T.seconds .. left .. T.secondsUnit)
  elseif id == C2S_MSG_ID_GAME_GOV_AFFAIR_RECV_REWARD then
    local rsp = tolua.cast(msg, 'TGovAffairDispatchGainRsp')
    if rsp.iReturn ~= 0 then setText(page.note, T.failed .. rsp.iReturn) return true end
    page.gift = showGain(rsp.stRewardBag)
    local free = readSlots(page, rsp.vecAffairSlotInfo)
    showSlots(page, free)
    setText(page.note, T.taken)
  else
    return false
  end
  return true
end

-- The page's main action: collect a finished affair, else send an idle
-- hero to the first open slot.
local function mainAction(page)
  if page.done then
    local d = page.done
    page.affair:requestGetReward(0, d.general, d.affair, d.slot)
  elseif page.open and page.idle then
    page.affair:requestSendGeneral(0, page.idle, kReclaim, page.open)
  elseif page.open then
    setText(page.note, T.noHero)
  else
    setText(page.note, T.none)
  end
end

local function guideOnce(page)
  local guide = GuideCenter:shareInstance()
  if not guide:isGuideEnabled() or guide:hasGuided(kAdventureGuide) then return end
  guide:setGuidedAndSave(kAdventureGuide)
  -- Over the whole main screen: the page's hole is in its coordinates.
  local root = RootScene:shareRootScene()
  local step = GuideScene(root, kGuidePage, kGuidePackage)
  root:append(step)
  step:initDisplay(kGuidePage)
  step:setHideOnClick(true)
  page.guide = step
end

function AdventureScene.showAdventureScene(_, _)
  local root = RootScene:shareRootScene()
  if root == nil then return 0 end
  local place = root:getBaseInLayout(0, 4)
  local top = place and place:getY() or 0
  local w, h = root:getWidth(), root:getHeight() - top
  local page = { heroes = {} }
  local window = StudioWindow()
  window:loadProject('Adventure.pakx')
  window:initBound(0, 0, w, h)
  window:setBackColor(kBack)
  page.window = window

  label(window, T.title, 0, 24, w, 36, kText, true)
  button(window, T.back, 16, 16, 112, 56, function() root:gotoMainScene() end)
  local x, y = math.floor((w - kButtonW) / 2), math.floor(h / 4)
  page.dragon = button(window, T.dragon, x, y, kButtonW, kButtonH,
    function() root:replaceMainUI(DefendDragonScene()) end)
  y = y + kButtonH + kButtonGap
  page.heaven = button(window, T.heaven, x, y, kButtonW, kButtonH,
    function() root:replaceMainUI(HeavenScene()) end)
  y = y + kButtonH + kButtonGap
  page.main, page.mainLabel = button(window, T.send, x, y, kButtonW, kButtonH, function() mainAction(page) end)
  y = y + kButtonH + 16
  page.note = label(window, T.asking, 16, y, w - 32, 26, kNote, false)
  page.rowTop = y + 46

  page.affair = AffairController:new()
  window:append(page.affair)
  page.affair:setScriptHandlerExecute(function(_, id, msg) return onAffair(page, id, msg) end)
  -- A window lets go of its children without freeing them, and no script
  -- collects a controller made with new: left to live, it would listen on
  -- before the next visit's controller and take every affair reply.
  window:setScriptHandlerComponentEvent(function(_, event)
    if event ~= COMPONENT_DESTRUCTED or page.affair == nil then return end
    SystemManager:deleteGC(page.affair)
    page.affair = nil
  end)

  root:replaceMainUI(window)
  AdventureScene.page = page
  Toast:show(T.opened)
  guideOnce(page)
  page.affair:requestGetInfo(0)
  return 1
end
