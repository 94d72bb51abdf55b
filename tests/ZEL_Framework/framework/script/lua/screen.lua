-- A small screen from a package: the board scene of `package` under the
-- resource path, a green box that a move carries 32 pixels right, and a
-- scheduled function that turns the box white on its third call.
screen = StudioWindow:new()
screen:loadProject(package)
screen:loadMapScene(0, true)
assert(screen:getScene() ~= nil, 'the scene loaded')
box = Window:new()
box:initBound(0, 40, 16, 16)
box:setBackColor(0xFF00FF00)
screen:append(box)
box:runAction(ZCMoveBy:create(1, opoint(32, 0)))
ticks = 0
entry = screen:getScheduler():scheduleScriptFunc(function()
  ticks = ticks + 1
  if ticks == 3 then box:setBackColor(0xFFFFFFFF) end
end, 0, false)

function finish()
  screen:getScheduler():unscheduleScriptEntry(entry)
  screen:removeAll()
  box:delete()
  screen:delete()
end
