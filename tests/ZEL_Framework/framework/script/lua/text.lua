-- The text label and the system manager.

cases.labels = function()
  local plain = StringItem()
  expect_eq(nil, plain:getString(), 'no text yet')
  plain:setString('abc')
  expect_eq('abc', plain:getString(), 'text')
  plain:setString(nil)
  expect_eq('', plain:getString(), 'nil is the empty text')
  local l = StringItem('hi', 24)
  expect_eq('hi', l:getString(), 'text constructor')
  expect_true(not StringItem(nil):isFocusable(), 'nil matches the boolean constructor')
  expect_true(StringItem(true):isFocusable(), 'focusable')
  l:setUnfoucsableColor(7)
  expect_eq(7, l:getUnFocusFrontColor(), 'the same property')
  l:setUnFocusFrontColor(9)
  expect_eq(9, l:getUnfoucsableColor(), 'and back')
  l:setStrokeEffect(0xFF000000, 2)
  l:setShadeEffect(-1, 1)
  l:setUnderLine(5, 1)
  l:setLineSpace(3) l:setSpaceH(2)
  expect_eq(5, l:getLineSpace() + l:getSpaceH(), 'spacing')
  l:setFontBold(true)
  expect_eq(StringItem.g_Default_fontBold, l:getFontBoldValue(), 'bold weight')
  expect_eq(0, plain:getFontBoldValue(), 'regular')
  expect_eq(22, StringItem:getFontSize(22), 'getFontSize on the class')
  expect_eq('0,1,2', table.concat({StringItem.Graphics_LEFT, StringItem.Graphics_HCENTER, StringItem.Graphics_RIGHT}, ','), 'alignments')
end

cases.default_font_size = function()
  local saved = StringItem.g_Default_fontSize
  local before = StringItem()
  StringItem.g_Default_fontSize = 18
  local after = StringItem()
  StringItem.g_Default_fontSize = saved
  expect_eq(18, after:getFontHeight(), 'labels made afterwards')
  expect_eq(saved, before:getFontHeight(), 'labels made before keep theirs')
  expect_error('invalid type in variable assignment.', function() StringItem.g_Default_fontSize = 'big' end)
  expect_eq(saved, StringItem.g_Default_fontSize, 'unchanged')
end

cases.system_manager = function()
  local had = SystemManager:getSystemInstance()
  local sys = had or SystemManager:new()
  expect_true(rawequal(sys, SystemManager:getSystemInstance()), 'the system object')
  sys:lockLogic() sys:lockLogic() sys:unlockLogic()
  expect_true(sys:isLockLogic(), 'still locked')
  sys:unlockLogic() sys:unlockLogic()
  expect_true(not sys:isLockLogic(), 'never below 0')
  sys:setGameNameEN(nil)
  expect_eq('', sys:getGameNameEN(), 'nil name')
  sys:setGameNameEN('Varnok')
  expect_eq('Varnok', sys:getGameNameEN(), 'name')
  sys:setServerEnv(SERVER_ENV_PRE)
  expect_eq(1, sys:getServerEnv(), 'server environment')
  sys:setGameId(1) sys:setGameVersion(917)
  expect_eq(918, sys:getGameId() + sys:getGameVersion(), 'id and version')
  local path = sys:getResPath()
  sys:setResPath('/res/Other/')
  expect_eq('/res/Other/', sys:getResPath(), 'resource path')
  sys:setResPath(path)
  local screen = Window:new()
  SystemManager:show(screen)
  expect_true(rawequal(screen, SystemManager:getRoot()), 'shown')
  SystemManager:deleteGC(nil)
  sys:remove(screen)
  SystemManager:deleteGC(screen)
  sys:gc()
  local rows = {
    {"argument #2 of 'show' is nil", function() SystemManager:show(nil) end},
    {"error in function 'show'.", function() sys:show(Window()) end},
    {"error in function 'getFontSize'.", function() StringItem():getFontSize(1) end},
    {"error in function 'new'.", function() StringItem('only text') end},
    {"error in function 'setStrokeEffect'.", function() StringItem():setStrokeEffect('black', 1) end},
    {"invalid 'self' in function 'setStrokeEffect'", function() StringItem.setStrokeEffect(nil, 1, 1) end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  if not had then sys:delete() end
end
