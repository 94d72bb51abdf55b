-- Geometry values, free geometry functions, the object root, the
-- containers, the file utility, the copy zone and the node.

local function pt(p) return p.ix .. ',' .. p.iy end
local function edges(r) return table.concat({r.iax, r.iay, r.ibx, r.iby}, ',') end

cases.geometry_construction_truncates = function()
  local p = opoint(3.9, -3.9)
  expect_eq('3,-3', pt(p), 'call form')
  local big = 2 ^ 24 + 1
  expect_eq(2 ^ 24, opointMake(big, 0).ix, 'opointMake narrows to single precision')
  local q = opoint:new(big, 0)
  expect_eq(big, q.ix, 'new keeps the integer')
  q:delete()
  local s = osize(4, 5)
  expect_eq(9, s.iw + s.ih, 'osize')
  expect_true(s:equals(ZCSizeMake(4, 5)), 'ZCSizeMake')
  p.ix = 7.8
  expect_eq(7, p.ix, 'variable truncates')
end

cases.rectangles = function()
  local r = ZCRectMake(10, 20, 30, 40)
  expect_eq('10,20,30,40', edges(r), 'ZCRectMake takes edges')
  expect_eq(20, r:getw(), 'getw')
  expect_eq('5,5,15,25', edges(orect(opoint(5, 5), osize(10, 20))), 'origin and size')
  local box = orect(0, 0, 10, 10)
  expect_true(box:Contains(10, 10), 'bottom right edge')
  expect_true(box:Contains(opoint(0, 0)), 'top left edge')
  expect_true(not box:Contains(11, 10), 'outside')
  local a, b = orect(0, 0, 4, 4), orect(0, 0, 4, 4)
  a:movexy(opoint(1, 2))
  b:movexy(1, 2)
  expect_true(a:equals(b), 'movexy forms agree')
  expect_eq('1,2,5,6', edges(a), 'moved')
  a:movetoxy(10, 10)
  expect_eq('10,10,14,14', edges(a), 'movetoxy keeps the size')
  expect_error("error in function 'movexy'.", function() a:movexy('x') end)
  expect_eq('1,2,5,6', edges(b), 'failed call changes nothing')
end

cases.free_geometry_functions = function()
  local rows = {
    {'zcpMidpoint', zcpMidpoint(opoint(0, 0), opoint(-3, 0)), '-1,0'},
    {'zcpMult', zcpMult(opoint(3, -3), 0.5), '1,-1'},
    {'zcpNormalize 3,4', zcpNormalize(opoint(3, 4)), '0,0'},
    {'zcpNormalize 0,5', zcpNormalize(opoint(0, 5)), '0,1'},
    {'zcpNormalize -5,0', zcpNormalize(opoint(-5, 0)), '-1,0'},
    {'zcpNormalize 0,0', zcpNormalize(opoint(0, 0)), '0,0'},
    {'zcpProject onto x', zcpProject(opoint(3, 4), opoint(1, 0)), '3,0'},
    {'zcpProject onto diagonal', zcpProject(opoint(3, 4), opoint(2, 2)), '3,3'},
    {'zcpProject onto zero', zcpProject(opoint(3, 4), opoint(0, 0)), '0,0'},
    {'zcpNeg', zcpNeg(opoint(2, -3)), '-2,3'},
    {'zcpAdd', zcpAdd(opoint(1, 2), opoint(3, 4)), '4,6'},
    {'zcpSub', zcpSub(opoint(1, 2), opoint(3, 4)), '-2,-2'},
    {'zcpPerp', zcpPerp(opoint(1, 2)), '-2,1'},
    {'zcpRPerp', zcpRPerp(opoint(1, 2)), '2,-1'},
    {'zcpRotate', zcpRotate(opoint(1, 2), opoint(3, 4)), '-5,10'},
    {'zcpUnrotate', zcpUnrotate(opoint(1, 2), opoint(3, 4)), '11,2'},
  }
  for _, row in ipairs(rows) do expect_eq(row[3], pt(row[2]), row[1]) end
  expect_eq(5, zcpLength(opoint(3, 4)), 'zcpLength')
  expect_eq(25, zcpLengthSQ(opoint(3, 4)), 'zcpLengthSQ')
  expect_eq(11, zcpDot(opoint(1, 2), opoint(3, 4)), 'zcpDot')
  expect_eq(-2, zcpCross(opoint(1, 2), opoint(3, 4)), 'zcpCross')
  expect_eq(5, zcpDistance(opoint(4, 5), opoint(1, 1)), 'zcpDistance')
  expect_eq(25, zcpDistanceSQ(opoint(4, 5), opoint(1, 1)), 'zcpDistanceSQ')
  -- Results are new objects: changing one leaves the arguments alone.
  local a = opoint(1, 1)
  local s = zcpAdd(a, a)
  s.ix = 100
  expect_eq('1,1', pt(a), 'argument unchanged')
  expect_true(not rawequal(zcpNeg(a), zcpNeg(a)), 'a new object per call')
  expect_error("error in function 'zcpAdd'.", function() zcpAdd(nil, a) end, 'geometry refuses nil')
end

cases.collected_and_owned = function()
  collectgarbage()
  local before = collected_count()
  local kept = opoint:new(1, 1)
  expect_eq(before, collected_count(), 'new registers no collector')
  local local_one = opoint(1, 1)
  expect_eq(before + 1, collected_count(), 'call form registers a collector')
  local o = ZelObject:new_local()
  expect_eq(before + 2, collected_count(), 'new_local of an engine object')
  kept:delete()
  local_one, o = nil, nil
  collectgarbage()
  expect_eq(before, collected_count(), 'collected')
end

cases.object_root = function()
  ZC_SAFE_RELEASE(nil)
  ZC_SAFE_RETAIN(nil)
  ZC_SAFE_RELEASE_NULL(nil)
  local o = ZelObject()
  expect_true(o:isEqual(o), 'identity')
  expect_true(not o:isEqual(ZelObject()), 'another object')
  expect_eq(nil, o:copy(), 'the root makes no copy')
  -- Not adopted: retain and release leave the count alone.
  expect_eq(0, o:retain(), 'retain of an unadopted object')
  expect_eq(0, o:release(), 'release of an unadopted object')
  local parent = ZelObject()
  local child = ZelObject:new()
  parent:addToReleaseList(child)
  expect_true(child:isManaged(), 'adopted')
  expect_eq(1, child:retainCount(), 'held by its parent')
  ZC_SAFE_RETAIN(child)
  expect_eq(2, child:retainCount(), 'ZC_SAFE_RETAIN')
  ZC_SAFE_RELEASE(child)
  expect_eq(1, child:retainCount(), 'ZC_SAFE_RELEASE')
  -- Deleting from the script what the parent holds is left to the parent.
  child:delete()
  expect_eq(1, child:retainCount(), 'still alive')
end

cases.sets = function()
  local function fill()
    local s = ZCSet()
    expect_eq(0, s:count(), 'new set')
    expect_eq(nil, s:anyObject(), 'empty set')
    local a, b = ZelObject(), ZelObject()
    s:addObject(a)
    s:addObject(b)
    s:addObject(a)
    expect_eq(2, s:count(), 'a set holds each object once')
    -- Each add retains, a member is released once: the second add's
    -- retain is the script's to give back, or a is never freed.
    a:release()
    expect_true(s:containsObject(b), 'member')
    local c = s:copy()
    expect_eq('ZCSet', tolua.type(c), 'copy is a set')
    expect_eq(2, c:count(), 'copy')
    local d = ZCSet(s)
    expect_eq(2, d:count(), 'copy constructor')
    s:removeObject(a)
    expect_true(not s:containsObject(a) and c:containsObject(a), 'copies are separate')
    s:removeAllObjects()
    expect_eq(0, s:count(), 'emptied')
    expect_error("error in function 'new'.", function() ZCSet(nil) end, 'the copy constructor refuses nil')
    c:delete()
    return death_probe(a)
  end
  local a_freed = fill()
  collectgarbage()
  expect_true(a_freed(), 'a member is freed once the sets and the script let go')
end

cases.arrays = function()
  local arr = ZCArray:create()
  expect_eq(4294967295, arr:indexOfObject(ZelObject()), 'absent')
  expect_eq(nil, arr:lastObject(), 'empty last')
  expect_eq(nil, arr:randomObject(), 'empty random')
  expect_eq(nil, ZCArray:createWithContentsOfFile('any.plist'), 'no array files')
  local a, b, c = ZelObject(), ZelObject(), ZelObject()
  arr:addObject(a)
  arr:addObject(b)
  arr:insertObject(c, 0)
  expect_eq(3, arr:count(), 'count')
  expect_true(rawequal(c, arr:objectAtIndex(0)), 'inserted first')
  expect_true(rawequal(b, arr:lastObject()), 'last')
  arr:exchangeObjectAtIndex(0, 2)
  expect_true(rawequal(b, arr:objectAtIndex(0)), 'exchanged')
  arr:reverseObjects()
  expect_true(rawequal(c, arr:objectAtIndex(0)), 'reversed')
  arr:removeObjectAtIndex(1)
  arr:removeLastObject()
  expect_eq(1, arr:count(), 'removed')
  -- Copies copy each element; the root class makes none, arrays do.
  expect_eq(0, ZCArray:createWithArray(arr):count(), 'createWithArray skips what cannot be copied')
  local nested = ZCArray:createWithObject(ZCArray:create())
  local other = ZCArray:createWithArray(nested)
  expect_eq(1, other:count(), 'createWithArray')
  expect_true(not rawequal(nested:objectAtIndex(0), other:objectAtIndex(0)), 'a copy of the element')
  expect_true(ZCArray:createWithObject(a):containsObject(a), 'createWithObject')
  expect_true(arr:init() and arr:count() == 0, 'init empties')
  expect_eq(1, ZCArray(8):count() + 1, 'capacity constructor')
  expect_eq(8, ZCArray:createWithCapacity(8):capacity(), 'capacity')
end

-- Every checked argument: a Lua error, nothing changed, the array usable.
cases.array_misuse_raises_errors = function()
  local arr = ZCArray:create()
  local a = ZelObject()
  arr:addObject(a)
  local rows = {
    {'index 1 out of range (count 1)', function() arr:objectAtIndex(1) end},
    {'index 4294967295 out of range', function() arr:objectAtIndex(2^40) end},
    {'index 2 out of range (count 1)', function() arr:insertObject(a, 2) end},
    {'index 1 out of range (count 1)', function() arr:removeObjectAtIndex(1) end},
    {'index 1 out of range (count 1)', function() arr:fastRemoveObjectAtIndex(1) end},
    {'index 3 out of range (count 1)', function() arr:exchangeObjectAtIndex(0, 3) end},
    {'index 1 out of range (count 1)', function() arr:replaceObjectAtIndex(1, a) end},
    {'copyWithZone takes no zone', function() arr:copyWithZone(ZCZone(a)) end},
    {"invalid 'self' in function 'objectAtIndex'", function() ZCArray.objectAtIndex(nil, 0) end},
    {"error in function 'objectAtIndex'.", function() arr:objectAtIndex('x') end},
    {'removeLastObject on an empty array', function() ZCArray:create():removeLastObject() end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  -- An unsigned index clamps at 0, as every unsigned number does.
  expect_true(rawequal(a, arr:objectAtIndex(-1)), 'a negative index reads index 0')
  expect_eq(1, arr:count(), 'nothing changed')
  expect_true(rawequal(a, arr:objectAtIndex(0)), 'still usable')
  local nested = ZCArray:createWithObject(ZCArray:create())
  expect_eq(1, tolua.cast(nested:copyWithZone(nil), 'ZCArray'):count(), 'copyWithZone with nil')
end

cases.nodes = function()
  local n = ZelNode()
  expect_true(n:getScheduler() ~= nil and n:getActionManager() ~= nil, 'bound to the shared ones')
  expect_eq(nil, n:getActionByTag(3), 'no action')
  n:stopActionByTag(3)
  n:pauseSchedulerAndActions()
  n:resumeSchedulerAndActions()
  n:remvoveAllActions()
  n:unscheduleAllSelectors()
  local m = ZelNode()
  m:CopyFrom(n)
  expect_true(rawequal(n:getScheduler(), m:getScheduler()), 'CopyFrom')
  local rows = {
    {'invalid action tag -1', function() n:stopActionByTag(-1) end},
    {'invalid action tag -1', function() n:getActionByTag(-1) end},
    {'runAction needs an action', function() n:runAction(nil) end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  n:delete()
end

cases.zones = function()
  expect_true(ZCZone.delete == nil, 'no delete')
  -- A zone made with new has no delete: the test hands it to the collector.
  local made = ZCZone:new(ZelObject())
  expect_true(ZCZone() ~= nil and made ~= nil, 'constructed')
  tolua.takeownership(made)
end

cases.files = function()
  local path = root .. 'script_file.bin'
  local data = 'ab\0cd'
  expect_true(FileUtil:setContentsOfFile(path, data, #data), 'plain write')
  local out = vector_char_()
  expect_true(FileUtil:getContentsOfFile(path, out), 'plain read')
  expect_eq(5, out:size(), 'zero bytes kept')
  expect_eq(0, out[2], 'the zero byte')
  local key = 'KEY0123456789ABC'
  expect_true(FileUtil:setContentsOfFile(path, data, #data, key), 'enciphered write, key length 16 by default')
  local plain = vector_char_()
  expect_true(FileUtil:getContentsOfFile(path, plain, key), 'enciphered read')
  expect_eq(5, plain:size(), 'deciphered')
  expect_true(not FileUtil:setContentsOfFile(path, data, 0), 'length 0 gives false')
  expect_true(not FileUtil:getContentsOfFile(path, vector_char_()), 'empty file')
  expect_true(not FileUtil:getContentsOfFile(root .. 'missing', vector_char_()), 'missing file')
  local packed = vector_char_()
  local text = string.rep('zel', 50)
  expect_true(FileUtil:compress(text, #text, packed, 9), 'compress')
  local bytes = {}
  for i = 0, packed:size() - 1 do bytes[#bytes + 1] = string.char(packed[i] % 256) end
  local stream = table.concat(bytes)
  local back = vector_char_()
  expect_true(FileUtil:unCompress(stream, #stream, back), 'unCompress')
  expect_eq(#text, back:size(), 'round trip')
end

-- Lengths beyond their strings raise errors; paths outside the client's
-- roots fail and touch nothing.
cases.file_misuse = function()
  local path = root .. 'misuse.bin'
  local rows = {
    {'data length 9 outside the string\'s 3 bytes', function() FileUtil:setContentsOfFile(path, 'abc', 9) end},
    {'data length -1 outside', function() FileUtil:setContentsOfFile(path, 'abc', -1) end},
    {'key length 16 outside the string\'s 3 bytes', function() FileUtil:setContentsOfFile(path, 'abc', 3, 'key') end},
    {'key length 20 outside', function() FileUtil:getContentsOfFile(path, vector_char_(), 'KEY0123456789ABC', 20) end},
    {'data length 100 outside', function() FileUtil:compress('abc', 100, vector_char_(), 9) end},
    {'data length 4 outside', function() FileUtil:unCompress('abc', 4, vector_char_()) end},
    {"error in function 'getContentsOfFile'.", function() FileUtil:getContentsOfFile(path, nil) end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  local f = io.open(path, 'rb')
  expect_eq(nil, f, 'no file written by a refused call')
  local outside = root .. '../outside_' .. tostring(os.time()) .. '.bin'
  expect_true(not FileUtil:setContentsOfFile(outside, 'abc', 3), 'write outside the roots')
  expect_eq(nil, io.open(outside, 'rb'), 'nothing written outside')
  expect_true(not FileUtil:getContentsOfFile('/etc/hostname', vector_char_()), 'read outside the roots')
end
