-- Studio windows and dialogs without and with a scene (`package`, a board
-- scene written by the test).

cases.windows_without_a_scene = function()
  local w = StudioWindow()
  local r = w:getViewWindow()
  expect_eq('0,0,0,0', table.concat({r.iax, r.iay, r.ibx, r.iby}, ','), 'no scene, no view')
  w:setViewWindow(1, 2, 3, 4)
  w:setViewWindow(orect(1, 2, 3, 4))
  expect_eq(nil, w:getScene(), 'no scene')
  expect_eq(nil, w:getBaseInChipSet(0, 5), 'no chip set')
  expect_eq(nil, w:getBaseInLayout(0, 1), 'no layout')
  expect_eq(nil, w:getBaseInRect(0, 1, 1), 'no hit')
  w:disableSpriteClickInLayout(3)
  w:disableAllSpriteClickInLayout()
  w:replaceBaseInLayout(0, 1, 2)
  local p = w:ToLogicPosition(5, 5)
  expect_eq(0, p.ix + p.iy, 'no map')
  w:playTouchSound()
  w:setNeedShadow(true)
  expect_true(w:isNeedShadow(), 'shadow flag')
end

cases.windows_with_a_scene = function()
  local w = StudioWindow()
  w:loadProject(package)
  expect_true(w:getProject() ~= nil, 'project')
  w:loadMapScene(0)
  expect_eq('CScene', tolua.type(w:getScene()), 'scene')
  w:setViewWindow(16, 0, 64, 64)
  expect_eq(16, w:getViewWindow().iax, 'view window')
  w:setViewWindow(orect(0, 0, 32, 32))
  expect_eq(32, w:getViewWindow():getw(), 'view window from a rectangle')
  expect_true(w:getPath():find('board') ~= nil, 'path')
end

cases.dialogs = function()
  local d = StudioDialog()
  expect_eq(nil, d:setBackActionSprite(), 'no back sprite')
  local parent = Window()
  d:setMotherWindow(parent)
  expect_true(rawequal(parent, d:getMotherWindow()), 'mother window without showing')
  d:setCloseAuto(true) d:setModuleDialog(true) d:setCloseOnBackKey(false) d:setCloseOnMenuKey(true)
  expect_true(d:getCloseAuto() and d:getModuleDialog() and not d:getCloseOnBackKey() and d:getCloseOnMenuKey(), 'flags')
  d:setFontSize(22)
  expect_eq(22, d:getFontSize(), 'font size')
  d:setDelayTime(1500)
  d:setDelayTime(1500, true)
  d:SetStartPoint(opoint(1, 1))
  d:SetZoomInSpeed(0.1)
  d:setTextDialog('hello', orect(0, 0, 100, 40))
  expect_eq('StudioDialog', tolua.type(StudioDialog(package, 0)), 'string constructor')
  local shown = StudioDialog:new()
  shown:show(parent)
  expect_true(parent:hasPopComponent(shown), 'shown as a pop')
  parent:removePopComponent(shown)
  shown:delete()
end

cases.studio_misuse_raises_errors = function()
  local w = StudioWindow()
  local d = StudioDialog()
  local rows = {
    {"error in function 'setViewWindow'.", function() w:setViewWindow(nil) end},
    {"error in function 'SetStartPoint'.", function() d:SetStartPoint(nil) end},
    {"error in function 'setTextDialog'.", function() d:setTextDialog('x', nil) end},
    {"error in function 'new'.", function() StudioDialog(1, 2, 3) end},
    {"invalid 'self' in function 'loadMapScene'", function() StudioWindow.loadMapScene(nil, 0) end},
    {"error in function 'loadMapScene'.", function() w:loadMapScene('x') end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  d:setTextDialog(nil, orect(0, 0, 10, 10)) -- a nil text shows an empty one
  expect_eq(nil, w:getScene(), 'still usable')
end
