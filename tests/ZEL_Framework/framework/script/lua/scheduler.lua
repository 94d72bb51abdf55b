-- Composite actions, script timers and the scheduler (the engine's shared
-- one, reached through the running component `held`).

local sched = held:getScheduler()

cases.scheduled_functions = function()
  local calls = {a = 0, b = 0}
  local last_dt
  local function fa(dt) calls.a = calls.a + 1 last_dt = dt end
  local id1 = sched:scheduleScriptFunc(fa, 0, false)
  local id2 = sched:scheduleScriptFunc(function() calls.b = calls.b + 1 end, 0, false)
  local id3 = sched:scheduleScriptFunc(fa, 0, true)
  expect_true(id1 >= 1 and id2 == id1 + 1 and id3 == id2 + 1, 'entry ids grow by one')
  sched:update(0) -- the first frame after scheduling never calls
  sched:update(0.1)
  expect_eq(1, calls.a, 'the paused entry does not run')
  expect_eq(1, calls.b, 'second entry')
  sched:unscheduleScriptEntry(id2)
  sched:unscheduleScriptEntry(id2)
  sched:unscheduleScriptEntry(987654)
  sched:update(0.1)
  sched:update(0.1)
  expect_eq(3, calls.a, 'the first keeps running')
  expect_eq(1, calls.b, 'the unscheduled one stopped')
  local saved = sched:getTimeScale()
  sched:setTimeScale(2)
  expect_eq(2, sched:getTimeScale(), 'time scale')
  sched:update(0.25)
  sched:update(0.25)
  expect_eq(0.5, last_dt, 'scaled elapsed time')
  sched:setTimeScale(saved)
  sched:unscheduleScriptEntry(id1)
  sched:unscheduleScriptEntry(id3)
  sched:update(0)
  local id4 = sched:scheduleScriptFunc(fa, 0, true)
  expect_true(id4 > id3, 'ids are never reused')
  sched:unscheduleScriptEntry(id4)
  sched:update(0)
end

cases.timers = function()
  local got = {}
  local t = ZCTimer:timerWithScriptHandler(function(dt) got[#got + 1] = dt end, 0.5, sched)
  expect_eq('ZCTimer', tolua.type(t), 'timer')
  expect_eq(0.5, t:getInterval(), 'interval')
  local first = t:getScriptHandler()
  expect_true(first > 0, 'handler id')
  t:update(0)
  t:update(0.25)
  expect_eq(0, #got, 'not yet due')
  t:update(0.25)
  expect_eq(1, #got, 'fired when due')
  expect_true(t:initWithScriptHandler(function() end, 1, sched), 'initWithScriptHandler answers true')
  expect_true(t:getScriptHandler() > first, 'a new handler id')
  t:setInterval(2)
  expect_eq(2, t:getInterval(), 'set interval')
  expect_error("error in function 'timerWithScriptHandler'.", function() ZCTimer:timerWithScriptHandler(nil, 1, sched) end)
  -- Nothing retained it, so the script's collection frees it (a release
  -- here would take its count below zero and keep it for ever).
  local freed = death_probe(t)
  t = nil
  collectgarbage()
  expect_true(freed(), 'the timer is collected')
end

cases.updates_for_targets = function()
  local m = ZCActionManager()
  held:setPosition(0, 0)
  m:addAction(ZCMoveBy:create(1, opoint(10, 0)), held, false)
  sched:scheduleUpdateForTarget(m, 0, false)
  sched:update(0)
  sched:update(0.5)
  expect_eq(5, held:getX(), 'the target updates every frame')
  sched:pauseTarget(m)
  expect_true(sched:isTargetPaused(m), 'paused')
  sched:update(0.25)
  expect_eq(5, held:getX(), 'a paused target does not update')
  sched:resumeTarget(m)
  local set = sched:pauseAllTargets()
  expect_true(set:containsObject(m), 'pauseAllTargets holds the target')
  sched:resumeTargets(set)
  expect_true(not sched:isTargetPaused(m), 'resumed')
  local low = sched:pauseAllTargetsWithMinPriority(1)
  expect_true(not low:containsObject(m), 'below the minimum priority')
  sched:resumeTargets(low)
  sched:unscheduleAllForTarget(m)
  sched:unscheduleAllForTarget(nil)
  sched:update(0.25)
  expect_eq(5, held:getX(), 'unscheduled')
  m:removeAllActions()
end

cases.composite_actions = function()
  local ta = TimeAction:create(1, 3, 7)
  expect_eq('TimeAction', tolua.type(ta), 'package-object form')
  expect_true(not ta:setCTypeAndCIndex(2, 4), 'setCTypeAndCIndex answers false')
  local shown = ZCArray:create()
  local tb = TimeAction:create(1, held, held, opoint(1, 1))
  expect_eq('TimeAction', tolua.type(tb), 'component form')
  tb:startWithTarget(nil)
  expect_eq(1, tb:getDuration(), 'duration')
  local s = SuperZCAction()
  expect_eq(nil, s:getComponent(), 'no component')
  local made = SuperZCAction:create(255, held, opoint(3, 4), 0, 1, 1, 255, true, ZCDelayTime:create(2), true)
  expect_eq(2, made:getDuration(), 'the sub-action gives the duration')
  local pos = made:getComponentPos()
  expect_eq(3, pos.ix, 'position')
  pos.ix = 50
  expect_eq(3, made:getComponentPos().ix, 'a new value each time')
  made:setComponentPos(8, 9)
  expect_eq(9, made:getComponentPos().iy, 'setComponentPos')
  expect_eq(8, made:getComponentRect().iax, 'rectangle at the position')
  made:setComponent(held)
  expect_true(rawequal(held, made:getComponent()), 'setComponent')
  made:initVisible(held)
  expect_true(held:isVisible(), 'initVisible')
  made:startWithTarget(nil)
end

cases.scheduler_misuse_raises_errors = function()
  local rows = {
    {"argument #2 of 'scheduleUpdateForTarget' is nil", function() sched:scheduleUpdateForTarget(nil, 0, false) end},
    {"argument #2 of 'pauseTarget' is nil", function() sched:pauseTarget(nil) end},
    {"argument #2 of 'resumeTarget' is nil", function() sched:resumeTarget(nil) end},
    {"argument #2 of 'isTargetPaused' is nil", function() sched:isTargetPaused(nil) end},
    {"argument #2 of 'resumeTargets' is nil", function() sched:resumeTargets(nil) end},
    {"argument #2 of 'initScale' is nil", function() SuperZCAction():initScale(nil) end},
    {"argument #2 of 'initRotation' is nil", function() SuperZCAction():initRotation(nil) end},
    {"argument #2 of 'initOpacity' is nil", function() SuperZCAction():initOpacity(nil) end},
    {"argument #2 of 'initVisible' is nil", function() SuperZCAction():initVisible(nil) end},
    {"argument #2 of 'actionReset' is nil", function() SuperZCAction():actionReset(nil) end},
    {"error in function 'scheduleScriptFunc'.", function() sched:scheduleScriptFunc(nil, 0, false) end},
    {"invalid 'self' in function 'scheduleScriptFunc'", function() ZCScheduler.scheduleScriptFunc(nil, print, 0, false) end},
    {"error in function 'create'.", function() TimeAction:create('x') end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  sched:update(0)
end
