-- The action manager and the action family, run on a real component
-- (`held`, a running component at 0, 0) by the shared action manager.

local function frame(dt) held:getActionManager():update(dt) end

cases.create_functions_give_their_types = function()
  local p = opoint(1, 1)
  local rows = {
    {'ZCMoveTo', ZCMoveTo:create(1, p)}, {'ZCMoveBy', ZCMoveBy:create(1, p)},
    {'ZCJumpBy', ZCJumpBy:create(1, p, 5, 2)}, {'ZCJumpTo', ZCJumpTo:create(1, p, 5, 2)},
    {'ZCSwingBy', ZCSwingBy:create(1, p, 5, 2)}, {'ZCSwingTo', ZCSwingTo:create(1, p, 5, 2)},
    {'ZCRotateTo', ZCRotateTo:create(1, 90)}, {'ZCRotateBy', ZCRotateBy:create(1, 90)},
    {'ZCScaleTo', ZCScaleTo:create(1, 2)}, {'ZCScaleTo', ZCScaleTo:create(1, 2, 3)},
    {'ZCScaleBy', ZCScaleBy:create(1, 2)}, {'ZCScaleBy', ZCScaleBy:create(1, 2, 3)},
    {'ZCBlink', ZCBlink:create(1, 3)}, {'ZCFadeIn', ZCFadeIn:create(1)}, {'ZCFadeOut', ZCFadeOut:create(1)},
    {'ZCFadeTo', ZCFadeTo:create(1, 128)}, {'ZCTintTo', ZCTintTo:create(1, 1, 2, 3)},
    {'ZCTintDelay', ZCTintDelay:create(1, 1, 2, 3)}, {'ZCTintBy', ZCTintBy:create(1, -1, 2, -3)},
    {'ZCDelayTime', ZCDelayTime:create(1)}, {'ZCShow', ZCShow:create()}, {'ZCHide', ZCHide:create()},
    {'ZCToggleVisibility', ZCToggleVisibility:create()}, {'ZCFlipX', ZCFlipX:create(true)},
    {'ZCFlipY', ZCFlipY:create(false)}, {'ZCPlace', ZCPlace:create(p)},
    {'ZCReverseTime', ZCReverseTime:create(ZCDelayTime:create(1))},
    {'ZCRepeat', ZCRepeat:create(ZCDelayTime:create(1), 2)},
    {'ZCRepeatForever', ZCRepeatForever:create(ZCDelayTime:create(1))},
    {'ZCSpeed', ZCSpeed:create(ZCDelayTime:create(1), 2)},
    {'ZCTargetedAction', ZCTargetedAction:create(held, ZCDelayTime:create(1))},
    {'ZCSequence', ZCSequence:createWithTwoActions(ZCDelayTime:create(1), ZCShow:create())},
    {'ZCSpawn', ZCSpawn:createWithTwoActions(ZCDelayTime:create(1), ZCShow:create())},
    {'ZCActionEase', ZCActionEase:create(ZCDelayTime:create(1))},
    {'ZCEaseIn', ZCEaseIn:create(ZCDelayTime:create(1), 2)},
    {'ZCEaseBackInOut', ZCEaseBackInOut:create(ZCDelayTime:create(1))},
    {'ZCEaseBounceOut', ZCEaseBounceOut:create(ZCDelayTime:create(1))},
    {'ZCEaseElasticIn', ZCEaseElasticIn:create(ZCDelayTime:create(1), 0.5)},
    {'ZCEaseSineInOut', ZCEaseSineInOut:create(ZCDelayTime:create(1))},
    {'ZCEaseExponentialOut', ZCEaseExponentialOut:create(ZCDelayTime:create(1))},
  }
  for i, row in ipairs(rows) do expect_eq(row[1], tolua.type(row[2]), 'row ' .. i) end
  local arr = ZCArray:create()
  arr:addObject(ZCDelayTime:create(0.5))
  arr:addObject(ZCDelayTime:create(0.25))
  expect_eq(0.75, ZCSequence:create(arr):getDuration(), 'sequence from an array')
  expect_eq(0.5, ZCSpawn:create(arr):getDuration(), 'spawn from an array')
  expect_true(ZCAction.new == nil and ZCMoveBy.delete == nil, 'actions have no constructors')
end

cases.actions_move_their_target = function()
  held:setPosition(0, 0)
  held:runAction(ZCMoveBy:create(1, opoint(100, 40)))
  frame(0)
  frame(0.5)
  expect_eq(50, held:getX(), 'half way')
  frame(0.5)
  expect_eq(100, held:getX(), 'arrived')
  expect_eq(40, held:getY(), 'arrived')
  local seq = ZCSequence:createWithTwoActions(ZCPlace:create(opoint(7, 8)), ZCMoveTo:create(1, opoint(17, 8)))
  seq:setTag(5)
  held:runAction(seq)
  expect_true(rawequal(seq, held:getActionByTag(5)), 'found by tag')
  frame(0)
  frame(0.5)
  expect_eq(12, held:getX(), 'sequence half way')
  held:stopActionByTag(5)
  expect_eq(nil, held:getActionByTag(5), 'stopped')
end

cases.call_functions_reach_lua = function()
  local got = {}
  held:runAction(ZCCallFunc:create(function(arg) got.plain = (arg == nil) end))
  held:runAction(ZCCallFuncN:create(function(arg) got.target = arg end))
  frame(0)
  frame(0.1)
  expect_true(got.plain, 'ZCCallFunc handler receives nil')
  expect_true(rawequal(held, got.target), 'ZCCallFuncN handler receives the target')
  expect_error("error in function 'create'.", function() ZCCallFunc:create(5) end, 'a number')
  expect_error("error in function 'create'.", function() ZCCallFuncN:create(nil) end, 'nil')
end

cases.follow_and_ease_state = function()
  expect_true(not ZCFollow:create(held):isBoundarySet(), 'no boundary')
  local f = ZCFollow:create(held, orect(0, 0, 10, 10))
  expect_true(f:isBoundarySet(), 'boundary')
  f:setBoudarySet(false)
  expect_true(not f:isBoundarySet(), 'cleared')
  expect_true(f:isDone(), 'a follow keeps the root answer')
  expect_error("error in function 'create'.", function() ZCFollow:create(held, nil) end, 'nil boundary')
  local e = ZCEaseElastic:create(ZCDelayTime:create(1))
  expect_eq(0.30000001192092896, e:getPeriod(), 'default period')
  e:setPeriod(0.5)
  expect_eq(0.5, e:getPeriod(), 'period')
  local s = ZCSpeed:create(ZCDelayTime:create(1), 2)
  s:setSpeed(3)
  expect_eq(3, s:getSpeed(), 'speed')
  expect_eq('ZCSpeed', tolua.type(s:reverse()), 'reverse of a speed')
end

cases.action_state_and_trees = function()
  expect_eq(1.5, ZCAction:intDecreaseToFloat(1500), 'intDecreaseToFloat')
  local f = ZCAction:intDecreaseToFloat(1999.9)
  expect_true(math.abs(f - 1.999) < 1e-6 and f ~= 1.999, 'single precision of 1999 / 1000')
  local d = ZCDelayTime:create(1)
  expect_eq(-90, d:inputStreamSwitchAngle(90), 'inputStreamSwitchAngle')
  expect_eq(nil, d:getChilds(), 'no children')
  expect_eq(-1, d:getTag(), 'tag')
  expect_eq(-1, d:getTreeNodeID(), 'tree node id')
  local child = ZCDelayTime:create(2)
  child:setTreeNodeID(9)
  d:setTreeNodeID(3)
  d:addChild(child)
  d:addChild(nil)
  expect_eq('vector<ZCAction*>', tolua.type(d:getChilds()), 'the child list')
  expect_true(rawequal(d, ZCAction:getSelectZCActionTree(d, 3)), 'the root itself')
  expect_true(rawequal(child, ZCAction:getSelectZCActionTree(d, 9)), 'a child')
  expect_eq(nil, ZCAction:getSelectZCActionTree(d, 4), 'absent id')
  local saved = ZCAction.treeNodeIndex
  ZCAction.treeNodeIndex = 41.7
  expect_eq(41, ZCAction.treeNodeIndex, 'class variable')
  ZCAction.treeNodeIndex = saved
  expect_error('invalid type in variable assignment.', function() ZCAction.treeNodeIndex = 'x' end)
  expect_eq(nil, ZCRotateTo:create(1, 90):reverse(), 'no reverse of a rotate-to')
  expect_eq('ZCActionInterval', tolua.type(ZCMoveTo:create(1, opoint(1, 1)):reverse()), 'reverse of a move-to')
  -- Subclasses have their own create; the interval's is reached directly.
  expect_eq(2 ^ -23, ZCActionInterval.create(d, 0):getDuration(), 'the smallest duration')
  expect_error("error in function 'create'.", function() ZCActionInterval:create(1) end, 'on the class table')
  -- No engine call hands out an ExtraAction; create ignores its instance.
  -- The cast box is still collected: the show is freed once dropped.
  local function cast_show()
    local show = ZCShow:create()
    local freed = death_probe(show)
    expect_eq('ExtraAction', tolua.type(ExtraAction.create(tolua.cast(show, 'ExtraAction'))), 'ExtraAction')
    return freed
  end
  local show_freed = cast_show()
  collectgarbage()
  expect_true(show_freed(), 'a cast object is collected')
  d:setDuration(4)
  expect_eq(4, d:getDuration(), 'duration')
  expect_eq(0, d:getElapsed(), 'elapsed')
  expect_eq(0, d:getAmplitudeRate(), 'amplitude rate')
end

cases.managers = function()
  local m = ZCActionManager()
  local paused = m:pauseAllRunningActions()
  expect_eq(0, paused:count(), 'no running target')
  paused:delete()
  expect_eq(0, m:numberOfRunningActionsInTarget(held), 'none run')
  expect_eq(nil, m:getActionByTag(1, held), 'no tag')
  m:addAction(ZCDelayTime:create(1), held, false)
  expect_eq(1, m:numberOfRunningActionsInTarget(held), 'added')
  m:addAction(ZCDelayTime:create(1), ZelNode(), false)
  m:pauseTarget(held)
  local set = m:pauseAllRunningActions()
  expect_eq(0, set:count(), 'already paused')
  set:delete()
  m:resumeTarget(held)
  m:removeAllActionsFromTarget(held)
  expect_eq(0, m:numberOfRunningActionsInTarget(held), 'removed')
end

-- Nil where an object is needed raises an error; the engine goes on.
cases.action_misuse_raises_errors = function()
  local rows = {
    {"argument #2 of 'create' is nil", function() ZCSpeed:create(nil, 2) end},
    {"argument #2 of 'create' is nil", function() ZCRepeat:create(nil, 2) end},
    {"argument #2 of 'create' is nil", function() ZCRepeatForever:create(nil) end},
    {"argument #2 of 'create' is nil", function() ZCReverseTime:create(nil) end},
    {"argument #3 of 'create' is nil", function() ZCTargetedAction:create(held, nil) end},
    {"argument #2 of 'create' is nil", function() ZCFollow:create(nil) end},
    {"argument #2 of 'create' is nil", function() ZCEaseIn:create(nil, 2) end},
    {"argument #2 of 'create' is nil", function() ZCEaseElasticOut:create(nil) end},
    {"argument #2 of 'create' is nil", function() ZCEaseBounceIn:create(nil) end},
    {"argument #3 of 'createWithTwoActions' is nil", function() ZCSequence:createWithTwoActions(ZCShow:create(), nil) end},
    {"argument #2 of 'createWithTwoActions' is nil", function() ZCSpawn:createWithTwoActions(nil, ZCShow:create()) end},
    {"argument #2 of 'addAction' is nil", function() ZCActionManager():addAction(nil, held, false) end},
    {"invalid 'self' in function 'reverse'", function() ZCMoveBy.reverse(nil) end},
    {"invalid 'self' in function 'create'", function() ExtraAction.create(nil) end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  held:runAction(ZCMoveBy:create(1, opoint(1, 0)))
  frame(0)
  frame(1)
end
