-- Components and windows: the component surface on real windows.

local function functions() return test_registry().toluaref_refid_function_mapping end

cases.handlers_kind_by_kind = function()
  local w = Window()
  for _, kind in ipairs({'ComponentEvent', 'ItemAction', 'Handle', 'Paint', 'Execute', 'ItemActionCallback'}) do
    local set, remove, get = w['setScriptHandler' .. kind], w['removeScriptHandler' .. kind], w['getScriptHandler' .. kind]
    expect_eq(0, get(w), kind .. ' none at first')
    remove(w)
    expect_eq(0, get(w), kind .. ' removing nothing')
    local f = function() end
    set(w, f)
    local first = get(w)
    set(w, f)
    local second = get(w)
    expect_true(second > first, kind .. ' a new id per set')
    expect_eq(nil, functions()[first], kind .. ' the replaced id is released')
    expect_true(rawequal(f, functions()[second]), kind .. ' the new id holds the function')
    remove(w)
    expect_eq(0, get(w), kind .. ' removed')
    expect_eq(nil, functions()[second], kind .. ' released on remove')
    expect_error("error in function 'setScriptHandler" .. kind .. "'.", function() set(w, nil) end, kind)
  end
end

cases.events_reach_the_handler = function()
  local w = Window()
  w:setSize(100, 100)
  local seen = {}
  w:setScriptHandlerComponentEvent(function(c, event, a, b)
    seen[#seen + 1] = table.concat({tostring(rawequal(c, w)), event, a, b}, ',')
    return 1
  end)
  expect_true(w:touchEventDown(12, 30), 'handled')
  expect_eq('true,' .. COMPONENT_TOUCH_DOWN .. ',12,30', seen[1], 'touch down')
  local d = Window:new()
  local got
  d:setScriptHandlerComponentEvent(function(c, event) got = event end)
  local id = d:getScriptHandlerComponentEvent()
  d:delete()
  expect_eq(COMPONENT_DESTRUCTED, got, 'destruction event')
  expect_eq(nil, functions()[id], 'released with the component')
end

cases.colours_and_values = function()
  local w = Window()
  w:setBackColor(4278190080)
  expect_eq(-16777216, w:getBackColor(), 'a colour above 2^31 keeps its bits')
  w:setFrontColor(0x80112233)
  expect_true(w:getFrontColor() < 0, 'alpha 0x80 reads back negative')
  w:setFocusBackColor(5) w:setFocusBoundColor(6) w:setFrameColor(7)
  expect_eq(18, w:getFocusBackColor() + w:getFocusBoundColor() + w:getFrameColor(), 'the other colours')
  w:setTexColor(-1)
  expect_eq(-1, w:getTexColor(), 'texture colour')
  w:setLongValue(3, 2 ^ 40 + 5)
  expect_eq(5, w:getIntValue(3), 'low word')
  expect_eq(256, w:getIntValue(4), 'high word')
  expect_eq(2 ^ 40 + 5, w:getLongValue(3), 'long value')
  expect_eq(0, w:getIntValue(100), 'never written')
  expect_eq('', w:getObjectValue(7), 'no text slot')
  w:setObjectValue(2, 'two')
  expect_eq('two', w:getObjectValue(2), 'text slot')
  w:cleanAllValue()
  expect_eq('', w:getObjectValue(2), 'cleaned')
  w:setAlpha(0.5)
  expect_eq(0.5, w:getAlpha(), 'alpha')
  w:setScale(2)
  expect_eq(2, w:getScaleY(), 'scale')
  w:setRotate(90, 3, 4)
  expect_eq(97, w:getRotateAngle() + w:getRotateX() + w:getRotateY(), 'rotation')
end

cases.children_and_pops = function()
  local p = Window()
  local a, b, c = Window(), Window(), Window()
  p:append(a) p:append(b) p:append(c)
  p:remove(2)
  expect_eq(2, p:getComponentsCount(), 'remove by index')
  p:remove(a)
  expect_true(rawequal(b, p:getComponent(0)), 'remove by child')
  p:setComponent(nil, 0)
  p:insert(a, 0)
  expect_eq(0, p:getComponentIndexOf(a), 'insert')
  p:addPopComponent(a) p:addPopComponent(c)
  expect_true(rawequal(c, p:getPopComponent()), 'the top pop')
  expect_true(rawequal(a, p:getPopComponent(0)), 'the bottom pop')
  expect_eq(nil, p:getPopComponent(5), 'out of range')
  p:removeAllPopComponent()
  b:initBound(0, 0, 10, 10)
  b:setPaddingH(70000)
  expect_true(rawequal(b, p:getComponentInRect(4000, 5)), 'padding of 70000 - 65536')
  b:initBound(nil)
  c:setBound(b)
  expect_eq(10, c:getWidth(), 'setBound')
  p:setFocusItem(b)
  p:setFocusItem(0)
  p:removeAll()
end

cases.windows = function()
  local w = Window()
  w:setSize(640, 1024)
  local before = table.concat({w:getWorkX(), w:getWorkY(), w:getWorkWidth(), w:getWorkHeight()}, ',')
  w:setBorderH(10)
  expect_eq(before, table.concat({w:getWorkX(), w:getWorkY(), w:getWorkWidth(), w:getWorkHeight()}, ','), 'border alone')
  w:setBorder(10, 20)
  expect_eq('10,20,620,984', table.concat({w:getWorkX(), w:getWorkY(), w:getWorkWidth(), w:getWorkHeight()}, ','), 'setBorder')
  w:setBackUI(nil)
  w:showBackUI()
  expect_eq(nil, w:getBackUI(), 'no back screen')
  collectgarbage()
  local before_gc = collected_count()
  local kept = Window:new()
  expect_eq(before_gc, collected_count(), 'new is not collected')
  kept:delete()
end

-- Each checked argument raises an error; the component keeps working.
cases.component_misuse_raises_errors = function()
  local w = Window()
  local rows = {
    {'value slot -1 outside', function() w:setIntValue(-1, 1) end},
    {'value slot 4096 outside', function() w:getIntValue(4096) end},
    {'value slot 4095 outside', function() w:setLongValue(4095, 1) end},
    {'value slot 100000 outside', function() w:setObjectValue(100000, 'x') end},
    {'value slot -2 outside', function() w:getObjectValue(-2) end},
    {'value slot', function() w:setObjectValue(w, w) end},
    {'value slot', function() w:getObjectValue(w) end},
    {'alpha 2 outside 0 .. 1', function() w:setAlpha(2) end},
    {'alpha', function() w:setAlpha(0 / 0) end},
    {"error in function 'setBound'.", function() w:setBound(nil) end},
    {"invalid 'self' in function 'setAlpha'", function() Component.setAlpha(nil, 1) end},
    {"invalid 'self' in function 'getX'", function() Component.getX(nil) end},
    {"error in function 'setBackColor'.", function() w:setBackColor('red') end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  w:setIntValue(4095, 9)
  expect_eq(9, w:getIntValue(4095), 'the last slot')
  expect_eq(1, w:getAlpha(), 'alpha unchanged')
end
